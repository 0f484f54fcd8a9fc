#pragma once
#include <cstdint>

// `alpha` is carried but never drawn with: the one blended draw takes its opacity separately.
struct Color {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
  uint8_t alpha;

  // What the platform's drawing calls take: red + 256 green + 65536 blue.
  uint32_t nativeValue() const { return red | (green << 8) | (uint32_t{blue} << 16); }
  bool operator==(const Color& other) const { return nativeValue() == other.nativeValue(); }
  bool operator!=(const Color& other) const { return !(*this == other); }
};

constexpr Color ColorWhite{255, 255, 255, 0};
constexpr Color ColorBlack{0, 0, 0, 0};
constexpr Color ColorGrey{127, 127, 127, 0};
constexpr Color ColorRed{255, 0, 0, 0};
constexpr Color ColorGreen{0, 255, 0, 0};
constexpr Color ColorBlue{0, 0, 255, 0};
constexpr Color ColorYellow{255, 255, 0, 0};
constexpr Color ColorMagenta{255, 0, 255, 0};
constexpr Color ColorCyan{0, 255, 255, 0};
// Its own constant although it equals white: bitmaps leave pixels of this colour out of keyed draws.
constexpr Color ColorKeyDefault{255, 255, 255, 0};
