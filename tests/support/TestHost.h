#pragma once
#include <string>
#include <vector>

#include "hosting/HostedEffect.h"

// The module beside the test program, loaded once per process, with a host that records what the
// effect asked of it.
class TestHost : public HostServices {
 public:
  struct Automation {
    int32_t index;
    float value;
  };

  ModuleMain entry();

  intptr_t version() override { return versionAnswer; }
  // Counted rather than listed: answering must not allocate while the allocation tests count.
  HostTimeInfo* timeInfo(int32_t request) override {
    ++timeRequests;
    lastTimeRequest = request;
    return timeInfoAnswer;
  }
  void automate(int32_t index, float value) override { automations.push_back({index, value}); }

  intptr_t versionAnswer = 2400;
  HostTimeInfo* timeInfoAnswer = nullptr;
  int32_t timeRequests = 0;
  int32_t lastTimeRequest = 0;
  std::vector<Automation> automations;
};

constexpr int32_t tempoAndPosition = TIME_TEMPO_VALID | TIME_POSITION_VALID;

// A time record with the given flags; the other fields stay zero.
inline HostTimeInfo timeInfoAt(double positionQuarters, double tempoBpm, int32_t flags) {
  HostTimeInfo info{};
  info.positionQuarters = positionQuarters;
  info.tempoBpm = tempoBpm;
  info.timeFlags = flags;
  return info;
}
