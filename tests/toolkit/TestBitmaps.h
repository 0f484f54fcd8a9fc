#pragma once
#include <cstdint>

#include "platform/Color.h"

// The pixels of the test images in tests/resources/bitmaps (written by tests/resources/make-test-bitmaps.py).
namespace testbitmaps {

constexpr int32_t patternId = 9001;  // 6 x 4: a gradient with key-white, near-white and white pixels
constexpr int32_t stripId = 9002;    // 3 x 9: three solid 3 x 3 frames stacked vertically
constexpr int32_t whiteId = 9003;    // 2 x 2, all (255, 255, 255)
constexpr int32_t missingId = 9999;

inline Color pattern(int32_t x, int32_t y) {
  if ((x == 1 && y == 1) || (x == 4 && y == 2)) return {255, 255, 255, 0};
  if (x == 2 && y == 1) return {255, 255, 254, 0};
  return {static_cast<uint8_t>(40 * x + 15), static_cast<uint8_t>(60 * y + 20), static_cast<uint8_t>(200 - 30 * x), 0};
}

inline Color stripFrame(int32_t frame) {
  return {static_cast<uint8_t>(10 + 100 * frame), static_cast<uint8_t>(200 - 50 * frame),
          static_cast<uint8_t>(60 + 30 * frame), 0};
}

}  // namespace testbitmaps
