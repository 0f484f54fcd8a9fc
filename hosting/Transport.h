#pragma once
#include <cstdint>

#include "plugin/HostTimeInfo.h"

// A playing transport at a fixed tempo that moves on with the rendered audio.
class Transport {
 public:
  Transport(double bpm, double startBeat, double sampleRate);

  HostTimeInfo* record() { return &info_; }
  // Moves the position on by one processed block; only the first block reports a change.
  void advance(int64_t frames);

 private:
  HostTimeInfo info_{};
  double startBeat_;
  double beatsPerFrame_;
  int64_t framesPlayed_ = 0;
};
