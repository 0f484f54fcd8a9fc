#pragma once
#include <cstdint>

// Window pixels: x grows to the right, y downwards, from the window's top-left corner.
struct Point {
  int32_t x;
  int32_t y;

  void offsetBy(int32_t dx, int32_t dy) {
    x += dx;
    y += dy;
  }
};

// Not normalised: nothing checks that left <= right or top <= bottom.
struct Rect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;

  int32_t width() const { return right - left; }
  int32_t height() const { return bottom - top; }
  void offsetBy(int32_t dx, int32_t dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
  }
  // Hit tests count the right and bottom edges as inside.
  bool contains(Point p) const { return left <= p.x && p.x <= right && top <= p.y && p.y <= bottom; }
  // Touching edges count as overlapping.
  bool overlaps(const Rect& other) const {
    return !(other.right < left || other.left > right || other.bottom < top || other.top > bottom);
  }
};
