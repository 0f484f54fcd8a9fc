/*
 * Checks chooseDisplayScale against a table of ScaleSources: the host's factor, then a screen
 * resolution in dots per inch, then a GDK_SCALE string. A zero, negative or NaN source passes the
 * decision on to the next one. Per the cases, 96 dots per inch is the normal scale: 144 gives one
 * and a half, 192 double and 288 triple, while 120 (1.25) ends at Normal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "x11panel/ScaleChoice.h"

namespace {

using platform::DisplayScale;

struct ChoiceCase {
  const char* name;
  ScaleSources sources;
  DisplayScale expected;
};

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The first source with a positive factor decides; what the art has no scale for rounds to the
// nearest one it has.
TEST(ScaleChoice, TheFirstSourceWithAPositiveFactorDecides) {
  // With no usable source, or a GDK_SCALE that is empty, "2x" or "0", the result is Normal. A
  // positive resolution decides before GDK_SCALE, so 96 with "2" stays Normal.
  const ChoiceCase cases[] = {
      {"nothing at all", {}, DisplayScale::Normal},
      {"the host's factor", {1.5, 192.0, "3"}, DisplayScale::OneAndAHalf},
      {"the host's factor rounded", {2.2, std::nullopt, nullptr}, DisplayScale::Double},
      {"a host's zero passes on to the resources", {0.0, 192.0, "3"}, DisplayScale::Double},
      {"a host's NaN passes on", {nan, std::nullopt, "2"}, DisplayScale::Double},
      {"96 dots per inch", {std::nullopt, 96.0, "2"}, DisplayScale::Normal},
      {"144 dots per inch", {std::nullopt, 144.0, nullptr}, DisplayScale::OneAndAHalf},
      {"192 dots per inch", {std::nullopt, 192.0, nullptr}, DisplayScale::Double},
      {"288 dots per inch", {std::nullopt, 288.0, nullptr}, DisplayScale::Triple},
      {"120 dots per inch rounds to 1", {std::nullopt, 120.0, nullptr}, DisplayScale::Normal},
      {"a negative resolution passes on", {std::nullopt, -96.0, "3"}, DisplayScale::Triple},
      {"GDK_SCALE", {std::nullopt, std::nullopt, "2"}, DisplayScale::Double},
      {"an empty GDK_SCALE", {std::nullopt, std::nullopt, ""}, DisplayScale::Normal},
      {"a GDK_SCALE that is no number", {std::nullopt, std::nullopt, "2x"}, DisplayScale::Normal},
      {"a GDK_SCALE of 0", {std::nullopt, std::nullopt, "0"}, DisplayScale::Normal},
  };
  for (const ChoiceCase& c : cases) EXPECT_EQ(chooseDisplayScale(c.sources), c.expected) << c.name;
}

}  // namespace
