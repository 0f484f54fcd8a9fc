#include "core/TypedControls.h"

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

float coreValueOfTyped(ControlKind kind, float typed) {
  switch (kind) {
    case ControlKind::Percent: return unitOfPercent(typed);
    case ControlKind::Toggle: return typedToggleIsOn(typed) ? toggleOn : toggleOff;
    case ControlKind::Rate: return speedForHertz(typed);
    case ControlKind::Note: return speedForNote(noteOfTyped(typed));
  }
  return 0.0f;
}

int32_t noteOfTyped(float typed) {
  if (!(typed > 0.0f)) return 0;
  if (typed >= static_cast<float>(noteCount - 1)) return noteCount - 1;
  return static_cast<int32_t>(typed + 0.5f);
}

SpeedFaces SpeedFaces::ofTyped(float rate, float note) {
  return {coreValueOfTyped(ControlKind::Rate, rate), coreValueOfTyped(ControlKind::Note, note)};
}

float typedValueFor(ControlKind kind, float coreValue) {
  coreValue = clampToUnit(coreValue);
  switch (kind) {
    // The guesses are taken in double precision, which lands on the roundest float that fits.
    case ControlKind::Percent:
      return inverse(unitOfPercent, coreValue, static_cast<float>(static_cast<double>(coreValue) * percentPerUnit));
    case ControlKind::Toggle: return isOn(coreValue) ? toggleOn : toggleOff;
    case ControlKind::Rate: return inverse(speedForHertz, coreValue, static_cast<float>(speedHertzWide(coreValue)));
    case ControlKind::Note: return static_cast<float>(noteIndexForSpeed(coreValue));
  }
  return 0.0f;
}

float typedValueOfProgram(const TypedControl& control, const float (&values)[ParamCount]) {
  return typedValueFor(control.kind, values[control.param]);
}

float typedDefault(const TypedControl& control) { return typedValueOfProgram(control, factoryPrograms[0].values); }

TypedRange typedRange(ControlKind kind) {
  switch (kind) {
    case ControlKind::Percent: return {0.0f, percentPerUnit};
    case ControlKind::Toggle: return {toggleOff, toggleOn};
    case ControlKind::Rate: return {speedHertz(0.0f), speedHertz(1.0f)};
    case ControlKind::Note: return {0.0f, static_cast<float>(noteCount - 1)};
  }
  return {0.0f, 0.0f};
}
