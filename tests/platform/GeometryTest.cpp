/*
 * Checks value rules of the platform layer. Rect counts its right and bottom edges as inside, so
 * rectangles that share only an edge point overlap. Color equality and nativeValue ignore alpha.
 * nearestDisplayScale maps any factor, however odd, to one of the supported scales.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Color.h"
#include "platform/DisplayScale.h"
#include "platform/Geometry.h"

namespace {

TEST(Rect, ContainsItsRightAndBottomEdgesButNothingBeyond) {
  Rect r{10, 10, 20, 20};
  EXPECT_TRUE(r.contains({20, 20}));
  EXPECT_TRUE(r.contains({10, 10}));
  EXPECT_FALSE(r.contains({21, 15}));
  EXPECT_FALSE(r.contains({15, 9}));
}

TEST(Rect, TouchingRectanglesOverlapAndSeparatedOnesDoNot) {
  // {0,0,10,10} and {10,10,20,20} share only the point (10,10), which both contain.
  EXPECT_TRUE((Rect{0, 0, 10, 10}).overlaps({10, 10, 20, 20}));
  EXPECT_FALSE((Rect{0, 0, 10, 10}).overlaps({11, 0, 20, 10}));
  EXPECT_FALSE((Rect{0, 0, 10, 10}).overlaps({0, 11, 10, 20}));
  EXPECT_FALSE((Rect{11, 0, 20, 10}).overlaps({0, 0, 10, 10}));
}

TEST(Color, AlphaTakesNoPartInComparisonOrNativeValue) {
  Color translucentRed{255, 0, 0, 200};
  EXPECT_EQ(translucentRed, ColorRed);
  EXPECT_EQ(translucentRed.nativeValue(), 255u);
  // nativeValue puts red in the low byte, then green times 256 and blue times 65536: 1 + 512 +
  // 196608 = 197121.
  EXPECT_EQ((Color{1, 2, 3, 0}).nativeValue(), 1u + 256u * 2 + 65536u * 3);
  EXPECT_NE(ColorWhite, (Color{255, 255, 254, 0}));
}

TEST(DisplayScale, AnyFactorRoundsToTheNearestScaleTheArtIsDrawnFor) {
  using platform::DisplayScale;
  struct Case {
    double factor;
    DisplayScale expected;
  };
  // Factors round to the nearest of 1, 1.5, 2 and 3, so 1.2 gives Normal and 1.3 gives
  // OneAndAHalf. Anything above 3 stays Triple, and zero, negative, NaN and infinite factors fall
  // back to Normal.
  for (Case c : {Case{1.0, DisplayScale::Normal}, Case{1.2, DisplayScale::Normal}, Case{1.3, DisplayScale::OneAndAHalf},
                 Case{1.5, DisplayScale::OneAndAHalf}, Case{1.8, DisplayScale::Double},
                 Case{2.0, DisplayScale::Double}, Case{2.6, DisplayScale::Triple}, Case{3.0, DisplayScale::Triple},
                 Case{8.0, DisplayScale::Triple}, Case{0.5, DisplayScale::Normal}, Case{0.0, DisplayScale::Normal},
                 Case{-2.0, DisplayScale::Normal}, Case{NAN, DisplayScale::Normal},
                 Case{INFINITY, DisplayScale::Normal}}) {
    EXPECT_EQ(platform::nearestDisplayScale(c.factor), c.expected) << c.factor;
  }
}

}  // namespace
