#include "lv2/PortValues.h"

#include <cmath>

#include "core/FactoryPrograms.h"
#include "core/NoteTable.h"

namespace {

constexpr float percentPerUnit = 100.0f;
constexpr float toggleOff = 0.0f;
constexpr float toggleOn = 1.0f;
// How far, in single-precision steps, an inverse looks around its first guess.
constexpr int32_t inverseSearchSteps = 64;

float unitOfPercent(float percent) { return clampToUnit(percent / percentPerUnit); }

// The float x near `guess` with forward(x) == target, walking towards the target one step at a
// time (forward rises with x); the guess itself when there is none.
template <typename Forward>
float inverse(Forward forward, float target, float guess) {
  float candidate = guess;
  for (int32_t i = 0; i < inverseSearchSteps; ++i) {
    float reached = forward(candidate);
    if (reached == target) return candidate;
    candidate = std::nextafter(candidate, reached < target ? INFINITY : -INFINITY);
  }
  return guess;
}

}  // namespace

float coreValueOfPort(PortKind kind, float portValue) {
  switch (kind) {
    case PortKind::Percent: return unitOfPercent(portValue);
    case PortKind::Toggle:
    case PortKind::Enable: return portValue > 0.0f ? toggleOn : toggleOff;
    case PortKind::Rate: return speedForHertz(portValue);
    default: return 0.0f;
  }
}

int32_t noteOfPort(float portValue) {
  if (!(portValue > 0.0f)) return 0;
  if (portValue >= static_cast<float>(noteCount - 1)) return noteCount - 1;
  return static_cast<int32_t>(portValue + 0.5f);
}

float portValueFor(PortKind kind, float coreValue) {
  coreValue = clampToUnit(coreValue);
  switch (kind) {
    // The guesses are taken in double precision, which lands on the roundest float that fits.
    case PortKind::Percent: return inverse(unitOfPercent, coreValue, static_cast<float>(static_cast<double>(coreValue) * percentPerUnit));
    case PortKind::Toggle: return isOn(coreValue) ? toggleOn : toggleOff;
    case PortKind::Rate: return inverse(speedForHertz, coreValue, static_cast<float>(speedHertzWide(coreValue)));
    case PortKind::Note: return static_cast<float>(noteIndexForSpeed(coreValue));
    default: return 0.0f;
  }
}

// A fresh instance is enabled.
float defaultPortValue(PortIndex port) {
  return setsParameter(portTable[port]) ? portValueOfProgram(port, factoryPrograms[0].values) : toggleOn;
}

PortRange portRange(PortKind kind) {
  switch (kind) {
    case PortKind::Percent: return {0.0f, percentPerUnit};
    case PortKind::Toggle:
    case PortKind::Enable: return {toggleOff, toggleOn};
    case PortKind::Rate: return {speedHertz(0.0f), speedHertz(1.0f)};
    case PortKind::Note: return {0.0f, static_cast<float>(noteCount - 1)};
    default: return {0.0f, 0.0f};
  }
}
