#include "checks/ParameterSurvey.h"

#include <cmath>
#include <cstdlib>
#include <set>

#include "plugin/Opcodes.h"

namespace {

// Enough steps over 0..1 that a read-out with more than two texts shows at least three.
constexpr int surveySteps = 20;
constexpr double percentPerUnit = 100.0;
// A read-out truncated or rounded to whole percent lies within one percent of the value.
constexpr double percentTolerance = 1.0;

float stepValue(int step) { return static_cast<float>(step) / surveySteps; }

// The text as a whole number, with nothing but spaces around it; false for anything else.
bool readNumber(const std::string& text, double& number) {
  const char* start = text.c_str();
  char* end = nullptr;
  number = std::strtod(start, &end);
  if (end == start || !std::isfinite(number)) return false;
  while (*end == ' ') ++end;
  return *end == '\0';
}

bool readsAsPercent(const std::vector<std::string>& texts) {
  for (int step = 0; step <= surveySteps; ++step) {
    double number = 0.0;
    if (!readNumber(texts[static_cast<size_t>(step)], number)) return false;
    if (std::fabs(number - stepValue(step) * percentPerUnit) > percentTolerance) return false;
  }
  return true;
}

}  // namespace

ParameterSurvey surveyParameters(HostedEffect& effect) {
  ParameterSurvey survey;
  for (int32_t i = 0; i < effect.record()->paramCount; ++i) {
    float kept = effect.param(i);
    std::vector<std::string> texts;
    for (int step = 0; step <= surveySteps; ++step) {
      effect.setParam(i, stepValue(step));
      texts.push_back(effect.readText(OP_GET_PARAM_TEXT, i));
    }
    effect.setParam(i, kept);
    if (std::set<std::string>(texts.begin(), texts.end()).size() == 2) {
      survey.switches.push_back({i, effect.readText(OP_GET_PARAM_NAME, i)});
    } else if (readsAsPercent(texts)) {
      survey.percents.push_back(i);
    }
  }
  return survey;
}
