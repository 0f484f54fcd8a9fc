#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "hosting/HostedEffect.h"

// What validate knows of a module's parameters, all of it read from the module's own host texts
// over the range 0..1, so that any module can be checked as it describes itself.
struct ParameterSurvey {
  struct Switch {
    int32_t index;
    std::string name;
  };

  // Parameters whose read-out is the value in percent: 0 at 0, 100 at 1, truncated between.
  std::vector<int32_t> percents;
  // Two-way switches: parameters whose read-outs take only two texts.
  std::vector<Switch> switches;
};

// Reads every parameter of the effect's current program over 0..1 and puts each value back.
ParameterSurvey surveyParameters(HostedEffect& effect);
