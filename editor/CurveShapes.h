#pragma once
#include <array>
#include <cstdint>

#include "platform/Color.h"

// The picture of the Sharpness and Tone settings that the curve display shows, and the colour that
// tells Feedback: small pure functions of the parameter values.
namespace curves {

constexpr int32_t curveLength = 138;
using Curve = std::array<float, curveLength>;

// Entry i = cos(2 pi i / 138), computed in double precision.
Curve cosineTable();
// A pulse of one cosine period between flat stretches at -1 whose width shrinks as Sharpness rises.
Curve pulseFromSharpness(float sharpness);
// The pulse cut by a rippling envelope read from the table at a stride that follows Tone.
Curve rippleFromTone(const Curve& pulse, float tone, const Curve& table);
// Dark blue at 0, light cyan at 1.
Color feedbackColor(float feedback);

}  // namespace curves
