#pragma once
#include <cstdint>

// The live mouse-button and modifier state that a canvas reports; controls test combinations.
enum InputFlag : int32_t {
  ButtonLeft = 1,
  ButtonMiddle = 2,
  ButtonRight = 4,
  KeyShift = 8,
  KeyControl = 16,
  KeyAlt = 32,
};
