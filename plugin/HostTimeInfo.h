#pragma once
#include <cstddef>
#include <cstdint>

// The host's transport record; the effect reads only position, tempo and three flag bits.
struct HostTimeInfo {
  uint8_t unread0[24];
  double positionQuarters;
  double tempoBpm;
  uint8_t unread1[44];
  int32_t timeFlags;
};

enum TimeFlag : int32_t {
  TIME_CHANGED = 0x1,
  TIME_POSITION_VALID = 0x200,
  TIME_TEMPO_VALID = 0x400,
};

static_assert(offsetof(HostTimeInfo, positionQuarters) == 0x18);
static_assert(offsetof(HostTimeInfo, tempoBpm) == 0x20);
static_assert(offsetof(HostTimeInfo, timeFlags) == 0x54);
