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
  HostTimeInfo* timeInfo() override { return timeInfoAnswer; }
  void automate(int32_t index, float value) override { automations.push_back({index, value}); }

  intptr_t versionAnswer = 2400;
  HostTimeInfo* timeInfoAnswer = nullptr;
  std::vector<Automation> automations;
};
