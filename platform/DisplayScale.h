#pragma once
#include <cmath>
#include <cstdint>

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

// Each scale's copy of a bitmap resource sits this far above the previous scale's, so one
// resource id names the same picture at every scale.
inline constexpr int32_t resourceIdStridePerScale = 1000;

constexpr int32_t resourceIdAt(int32_t normalId, DisplayScale scale) {
  return normalId + resourceIdStridePerScale * static_cast<int32_t>(scale);
}

}  // namespace platform
