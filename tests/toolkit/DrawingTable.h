#pragma once
// The table of drawing cases that both backends must draw to the same pixels: natively on the
// in-memory display, under wine with GDI into a DIB section. Each test file instantiates its own
// cases; the check is in DrawingTableTest.cpp. Natively every case also runs at the larger scales,
// where each device pixel must show what the case expects of the logical pixel covering it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <tuple>

#include "PixelSurface.h"
#include "platform/DisplayScale.h"

namespace drawingtable {

constexpr int32_t surfaceWidth = 16;
constexpr int32_t surfaceHeight = 12;
constexpr Color background{30, 60, 90, 0};

struct DrawingCase {
  const char* name;
  std::function<void(Canvas&)> draw;
  // The colour every pixel must have afterwards; `before` is the background.
  std::function<Color(int32_t x, int32_t y)> expected;
  // For a case whose device pixels at a larger scale are not simply its logical pixels' blocks (a
  // slanted line keeps a line's width): the colour of each device pixel. None for the others.
  std::function<Color(int32_t x, int32_t y, platform::DisplayScale scale)> expectedOnDevice = nullptr;
};

#ifdef _WIN32
inline constexpr platform::DisplayScale tableScales[] = {platform::DisplayScale::Normal};
#else
inline constexpr platform::DisplayScale tableScales[] = {platform::DisplayScale::Normal, platform::DisplayScale::Double,
                                                         platform::DisplayScale::Triple};
#endif

using ScaledCase = std::tuple<DrawingCase, platform::DisplayScale>;

inline void PrintTo(const ScaledCase& drawing, std::ostream* out) {
  *out << std::get<0>(drawing).name << " at " << platform::scaleFactor(std::get<1>(drawing));
}

class DrawingTable : public testing::TestWithParam<ScaledCase> {};

inline bool inBox(int32_t x, int32_t y, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return x >= left && x <= right && y >= top && y <= bottom;
}

inline Color unchanged(int32_t, int32_t) { return background; }

// Text differs between rasterisers, so only its placement is compared: the box of inked pixels.
struct InkBox {
  int32_t left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  bool empty() const { return right < 0; }
};

inline InkBox inkOf(PixelSurface& surface, Color paper = ColorBlack) {
  InkBox box;
  for (int32_t y = 0; y < surface.height; y++) {
    for (int32_t x = 0; x < surface.width; x++) {
      if (surface.pixel(x, y) == paper) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
    }
  }
  return box;
}

}  // namespace drawingtable
