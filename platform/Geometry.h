#pragma once
#include <algorithm>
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
//
// Two edge conventions meet here. As an area of pixels (painting, clipping, intersection and
// union) a rectangle covers left..right-1 by top..bottom-1. As a hit area (`contains`,
// `overlaps`) the right and bottom edges count as inside, as the views' mouse handling expects.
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
  // Covers no pixel.
  bool isEmpty() const { return width() <= 0 || height() <= 0; }
};

constexpr Rect emptyRect() { return {0, 0, 0, 0}; }

// The pixels both cover; the empty rectangle when none.
inline Rect intersection(const Rect& a, const Rect& b) {
  Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  return r.isEmpty() ? emptyRect() : r;
}

// The smallest rectangle covering the pixels of both; an empty one adds nothing.
inline Rect unite(const Rect& a, const Rect& b) {
  if (a.isEmpty()) return b;
  if (b.isEmpty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}
