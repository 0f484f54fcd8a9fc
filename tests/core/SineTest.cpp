#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/Sine.h"

namespace {

[[maybe_unused]] double ulpsApart(double a, double b) {
  double ulp = std::nextafter(std::fabs(b), INFINITY) - std::fabs(b);
  return std::fabs(a - b) / ulp;
}

// Near a multiple of pi the result is tiny, so every bit of pi/2 the reduction keeps shows.
TEST(PortableSine, KeepsRelativeAccuracyNextToZeroCrossings) {
  EXPECT_EQ(portableSine(0.0), 0.0);
  EXPECT_EQ(portableSine(1.5707963267948966), 1.0);
  EXPECT_EQ(portableSine(3.141592653589793), 1.2246467991473532e-16);
  EXPECT_EQ(portableSine(6.283185307179586), -2.4492935982947064e-16);
  EXPECT_EQ(portableSine(-180.0 * 0.017453292519943295), -1.2246467991473532e-16);
}

// An absurd host (a sample rate of 1e-40 Hz) can drive the phase to infinity.
TEST(PortableSine, IsNanOutsideTheFiniteNumbers) {
  EXPECT_TRUE(std::isnan(portableSine(INFINITY)));
  EXPECT_TRUE(std::isnan(portableSine(-INFINITY)));
  EXPECT_TRUE(std::isnan(portableSine(NAN)));
}

// The first quarter turn skips the reduction; a bit it changed would change every build's render.
// Compared with the full reduction's kernel at the ends of the shortcut's range, at signed zeros
// and tiny values, and across the range the filters' tuning angles come from.
TEST(PortableSine, TakesTheSameBitsWithOrWithoutTheReduction) {
  const double quarter = 0.7853981633974483;
  std::vector<double> arguments = {0.0, -0.0, 4.9e-324, -4.9e-324, 1e-300, -1e-8, quarter, -quarter};
  for (double edge : {quarter, -quarter}) {
    double below = edge, above = edge;
    for (int32_t i = 0; i < 64; ++i) {
      below = std::nextafter(below, 0.0);
      above = std::nextafter(above, edge * 2.0);
      arguments.push_back(below);
      arguments.push_back(above);
    }
  }
  for (double x = -1.0; x < 1.0; x += 1.0 / 4093.0) arguments.push_back(x);
  for (double x : arguments) {
    double fast = portableSine(x), full = sine_detail::sineThroughReduction(x);
    EXPECT_EQ(std::memcmp(&fast, &full, sizeof fast), 0) << std::hexfloat << x << ": " << fast << " against " << full;
  }
}

#if defined(__GLIBC__)
// glibc's sin is within an ulp of the true value, so it serves as the reference here; the Windows
// runtime's is several ulps off near zero crossings, which is why the effect has a sine of its own.
// The arguments are those the effect produces: phases of a few turns either way, coefficients below 4 rad.
TEST(PortableSine, AgreesWithGlibcToAboutAnUlp) {
  double worst = 0.0;
  for (double degrees = -720.0; degrees <= 1440.0; degrees += 0.37)
    worst = std::max(worst, ulpsApart(portableSine(degrees * 0.017453292519943295),
                                      std::sin(degrees * 0.017453292519943295)));
  for (double radians = 0.0; radians < 4.0; radians += 1e-4)
    worst = std::max(worst, ulpsApart(portableSine(radians), std::sin(radians)));
  EXPECT_LE(worst, 2.0);
}
#endif

}  // namespace
