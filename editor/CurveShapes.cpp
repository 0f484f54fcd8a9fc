/*
 * Builds the two traces of the curve display and the colour of its second trace from stored
 * parameter values. pulseFromSharpness makes the base trace, and rippleFromTone scales that pulse
 * by entries read from the cosine table, so the table from cosineTable must be built first and
 * passed in. Each function returns a fresh array.
 */
#include "editor/CurveShapes.h"

#include <cmath>

namespace curves {

namespace {

constexpr double twoPi = 6.283185307179586;
constexpr double pi = 3.141592653589793;
constexpr float sharpnessToFlatEntries = 68.5f;
constexpr float toneToStride = 18.0f;

// The picture is drawn from host values as they arrive. Outside 0..1 (NaN counting as 0) it shows
// the nearest end, which also keeps the stride through the table well under the table's length.
float clampToUnit(float value) { return value > 0.0f ? std::fmin(value, 1.0f) : 0.0f; }

}  // namespace

Curve cosineTable() {
  Curve table;
  for (int32_t i = 0; i < curveLength; i++) table[i] = static_cast<float>(std::cos(i * 0.04553032831289555));
  return table;
}

Curve pulseFromSharpness(float sharpness) {
  Curve pulse;
  pulse.fill(-1.0f);
  // Flat entries at each end: sharpness 0.5 gives int(34.25) = 34, and 1 gives 68, so the width
  // below is never less than 2.
  auto flat = static_cast<int32_t>(clampToUnit(sharpness) * sharpnessToFlatEntries);
  int32_t width = curveLength - 2 * flat;
  // With flat 34 the width is 70, so entries 34..103 run from cos(-pi) = -1 up to +1 at k = 35.
  auto step = static_cast<float>(twoPi / width);
  for (int32_t k = 0, i = flat; i < curveLength - flat; k++, i++) {
    pulse[i] = static_cast<float>(std::cos(k * step - pi));
  }
  return pulse;
}

Curve rippleFromTone(const Curve& pulse, float tone, const Curve& table) {
  Curve ripple = pulse;
  // Tone 0.5 gives stride 9, so table entries 0, 9, 18 and onward are read, wrapping past 138.
  float stride = clampToUnit(tone) * toneToStride;
  // A stride under 1 is raised to 1.
  if (!(stride >= 1.0f)) stride = 1.0f;
  float position = 0.0f;
  for (int32_t i = 0; i < curveLength; i++) {
    float envelope = std::fabs(table[static_cast<int32_t>(position)]);
    // Scales the pulse's height above -1: a pulse of 1 under an envelope of 0.5 becomes 0.
    ripple[i] = envelope * (ripple[i] + 1.0f) - 1.0f;
    if (ripple[i] <= -1.0f) ripple[i] = -1.0f;
    position += stride;
    while (position >= static_cast<float>(curveLength)) position -= static_cast<float>(curveLength);
  }
  return ripple;
}

Color feedbackColor(float feedback) {
  feedback = clampToUnit(feedback);
  auto channel = [feedback](float span, float base) { return static_cast<uint8_t>(feedback * span + base); };
  // Feedback 0 gives (50, 50, 140) and 1 gives (121, 207, 240), which all fit in a byte.
  return {channel(71.0f, 50.0f), channel(157.0f, 50.0f), channel(100.0f, 140.0f), 0};
}

}  // namespace curves
