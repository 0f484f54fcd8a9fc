#pragma once
#include <cmath>
#include <cstdint>

#include "platform/Geometry.h"

// How many device pixels a logical pixel of the panel covers. The panel's art is drawn for each of
// these densities, so whatever factor a host or screen asks for is rounded to the nearest of them.
namespace platform {

enum class DisplayScale : int32_t { Normal, OneAndAHalf, Double, Triple };

inline constexpr DisplayScale displayScales[] = {DisplayScale::Normal, DisplayScale::OneAndAHalf,
                                                 DisplayScale::Double, DisplayScale::Triple};

constexpr double scaleFactor(DisplayScale scale) {
  switch (scale) {
    case DisplayScale::OneAndAHalf: return 1.5;
    case DisplayScale::Double: return 2.0;
    case DisplayScale::Triple: return 3.0;
    case DisplayScale::Normal: break;
  }
  return 1.0;
}

// A factor that is not finite or not positive is no request at all, so it gives the normal scale.
inline DisplayScale nearestDisplayScale(double factor) {
  DisplayScale nearest = DisplayScale::Normal;
  if (!std::isfinite(factor) || factor <= 0.0) return nearest;
  for (DisplayScale scale : displayScales) {
    if (std::fabs(scaleFactor(scale) - factor) < std::fabs(scaleFactor(nearest) - factor)) nearest = scale;
  }
  return nearest;
}

// Logical pixel p covers device pixels devicePixels(p) up to devicePixels(p + 1), each edge rounded
// half up from p times the factor: the one rule every drawing and the art follow, so rectangles
// that share an edge in logical pixels share it on the device too. Integer arithmetic in halves of
// a device pixel keeps it exact for every coordinate.
constexpr int32_t halvesPerLogicalPixel(DisplayScale scale) { return static_cast<int32_t>(scaleFactor(scale) * 2.0); }

constexpr int64_t flooredHalf(int64_t value) { return value >= 0 ? value / 2 : -((-value + 1) / 2); }

constexpr int32_t devicePixels(int32_t logical, DisplayScale scale) {
  return static_cast<int32_t>(flooredHalf(int64_t{logical} * halvesPerLogicalPixel(scale) + 1));
}

// The logical pixel that covers a device pixel.
constexpr int32_t logicalPixels(int32_t device, DisplayScale scale) {
  int64_t halves = int64_t{device} * 2;
  int64_t per = halvesPerLogicalPixel(scale);
  return static_cast<int32_t>(halves >= 0 ? halves / per : -((-halves + per - 1) / per));
}

constexpr Point devicePoint(Point logical, DisplayScale scale) {
  return {devicePixels(logical.x, scale), devicePixels(logical.y, scale)};
}

constexpr Point logicalPoint(Point device, DisplayScale scale) {
  return {logicalPixels(device.x, scale), logicalPixels(device.y, scale)};
}

constexpr Rect deviceRect(const Rect& logical, DisplayScale scale) {
  return {devicePixels(logical.left, scale), devicePixels(logical.top, scale), devicePixels(logical.right, scale),
          devicePixels(logical.bottom, scale)};
}

// The logical pixels that cover every pixel of a device area.
constexpr Rect logicalCover(const Rect& device, DisplayScale scale) {
  return {logicalPixels(device.left, scale), logicalPixels(device.top, scale),
          logicalPixels(device.right - 1, scale) + 1, logicalPixels(device.bottom - 1, scale) + 1};
}

// Each scale's copy of a bitmap resource sits this far above the previous scale's, so one
// resource id names the same picture at every scale.
inline constexpr int32_t resourceIdStridePerScale = 1000;

constexpr int32_t resourceIdAt(int32_t normalId, DisplayScale scale) {
  return normalId + resourceIdStridePerScale * static_cast<int32_t>(scale);
}

}  // namespace platform
