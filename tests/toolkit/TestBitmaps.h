#pragma once
#include <cstdint>

#include "platform/Color.h"

// The pixels of the test images in tests/resources/bitmaps (written by tests/resources/make-test-bitmaps.py).
namespace testbitmaps {

constexpr int32_t patternId = 9001;  // 6 x 4: a gradient with key-white, near-white and white pixels
constexpr int32_t stripId = 9002;    // 3 x 9: three solid 3 x 3 frames stacked vertically
constexpr int32_t whiteId = 9003;    // 2 x 2, all (255, 255, 255)
constexpr int32_t panelId = 9004;    // 16 x 12: a gradient without key-white, an underlay for controls
constexpr int32_t knobStripId = 9005;  // 4 x 12: three 4 x 4 knob frames with key-white corners
constexpr int32_t handleId = 9006;   // 4 x 3: a slider handle whose top corners are key-white
constexpr int32_t buttonId = 9007;   // 4 x 6: a button's "off" look over its "on" look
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

inline Color panel(int32_t x, int32_t y) {
  return {static_cast<uint8_t>(12 + 15 * x), static_cast<uint8_t>(20 + 18 * y), static_cast<uint8_t>(90 + 5 * x + 3 * y), 0};
}

inline Color knobStrip(int32_t x, int32_t y) {
  int32_t frame = y / 4, row = y % 4;
  if ((x == 0 || x == 3) && (row == 0 || row == 3)) return {255, 255, 255, 0};
  return {static_cast<uint8_t>(230 - 80 * frame), static_cast<uint8_t>(30 + 90 * frame), static_cast<uint8_t>(40 + 20 * frame), 0};
}

inline Color handle(int32_t x, int32_t y) {
  if (y == 0 && (x == 0 || x == 3)) return {255, 255, 255, 0};
  return {200, static_cast<uint8_t>(40 + 30 * y), 160, 0};
}

constexpr Color buttonOff{60, 0, 120, 0};
constexpr Color buttonOn{250, 200, 0, 0};

}  // namespace testbitmaps
