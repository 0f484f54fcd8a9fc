/*
 * Checks the shapes the curve pad draws and the pad's geometry: the pulse Sharpness builds, the
 * ripple Tone lays over a curve by striding through a cosine table, and the colour Feedback gives
 * the curve. Out-of-range host values must draw exactly as the nearest value in 0..1 would. The
 * CurveDisplay tests trace curve values into pixel rows, the clamping of raw values as they enter,
 * and how pointer moves with Shift, Alt and Control become pad values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "editor/CurveDisplay.h"
#include "editor/CurveShapes.h"
#include "platform/InputFlags.h"

namespace {

// Expected values follow cos(i·2π/138 − π): index 0 gives cos(−π) = −1, index 69 gives cos(0) = 1,
// and index 34 gives about −0.02.
TEST(CurveShapes, SharpnessZeroIsOneCosinePeriodOverTheWholeWidth) {
  curves::Curve pulse = curves::pulseFromSharpness(0.0f);
  EXPECT_FLOAT_EQ(pulse[0], -1.0f);
  EXPECT_FLOAT_EQ(pulse[69], 1.0f);
  EXPECT_NEAR(pulse[34], std::cos(34 * 2 * M_PI / 138 - M_PI), 1e-6);
}

TEST(CurveShapes, FullSharpnessLeavesTwoEntriesOfPulse) {
  curves::Curve pulse = curves::pulseFromSharpness(1.0f);
  for (int32_t i = 0; i < curves::curveLength; i++) {
    EXPECT_FLOAT_EQ(pulse[i], i == 69 ? 1.0f : -1.0f) << i;
  }
}

// A curve of ones leaves only the table, each entry becoming |table[position]| × 2 − 1. At Tone 0
// entry i reads position i; at Tone 1 entry 8 reads position 144, which wraps to 6.
TEST(CurveShapes, ToneSetsTheStrideThroughTheTable) {
  curves::Curve table = curves::cosineTable();
  curves::Curve flat;
  flat.fill(1.0f);
  curves::Curve slow = curves::rippleFromTone(flat, 0.0f, table);
  for (int32_t i = 0; i < curves::curveLength; i++) EXPECT_FLOAT_EQ(slow[i], std::fabs(table[i]) * 2.0f - 1.0f) << i;
  curves::Curve fast = curves::rippleFromTone(flat, 1.0f, table);
  EXPECT_FLOAT_EQ(fast[8], std::fabs(table[144 % 138]) * 2.0f - 1.0f) << "the position wraps past the table";
}

// The midpoint is the ends' halfway blend with halves dropped: (50 + 121) / 2 = 85.5 shows as 85,
// and (50 + 207) / 2 = 128.5 shows as 128.
TEST(CurveShapes, FeedbackColourRunsFromDarkBlueToLightCyan) {
  EXPECT_EQ(curves::feedbackColor(0.0f), Color({50, 50, 140, 0}));
  EXPECT_EQ(curves::feedbackColor(0.5f), Color({85, 128, 190, 0}));
  EXPECT_EQ(curves::feedbackColor(1.0f), Color({121, 207, 240, 0}));
}

struct HostValueCase {
  float hostValue;
  float drawnAs;
};

// GoogleTest calls this to print a case in failure output; only the host value is printed.
void PrintTo(const HostValueCase& c, std::ostream* out) { *out << c.hostValue; }

class CurvesFromHostValues : public testing::TestWithParam<HostValueCase> {};

// Whatever a host sends, every shape comes back (the ripple's wrap once looped for ever on a huge
// Tone) and looks as the nearest value in 0..1 would.
TEST_P(CurvesFromHostValues, DrawAsTheNearestValueInRange) {
  const HostValueCase& c = GetParam();
  curves::Curve table = curves::cosineTable();
  curves::Curve pulse = curves::pulseFromSharpness(c.hostValue);
  EXPECT_EQ(pulse, curves::pulseFromSharpness(c.drawnAs));
  curves::Curve ripple = curves::rippleFromTone(pulse, c.hostValue, table);
  EXPECT_EQ(ripple, curves::rippleFromTone(pulse, c.drawnAs, table));
  // A NaN entry fails here too, since any comparison with NaN is false.
  for (float entry : ripple) EXPECT_TRUE(entry >= -1.0f && entry <= 1.0f) << entry;
  EXPECT_EQ(curves::feedbackColor(c.hostValue), curves::feedbackColor(c.drawnAs));
}

constexpr float infinity = std::numeric_limits<float>::infinity();

// NaN and every value at or below zero, negative zero included, must draw as 0; everything above
// 1, up to the largest float and infinity, must draw as 1.
INSTANTIATE_TEST_SUITE_P(Table, CurvesFromHostValues,
                         testing::Values(HostValueCase{std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                         HostValueCase{-infinity, 0.0f}, HostValueCase{-1e10f, 0.0f},
                                         HostValueCase{-0.0f, 0.0f}, HostValueCase{1.0001f, 1.0f},
                                         HostValueCase{1e7f, 1.0f}, HostValueCase{2.5e8f, 1.0f},
                                         HostValueCase{std::numeric_limits<float>::max(), 1.0f},
                                         HostValueCase{infinity, 1.0f}));

TEST(CurveDisplayGeometry, OffsetsAndRowsFollowTheBounds) {
  // These bounds run from x 16 to 155 and y 33 to 111: 155 − 16 = 139 samples, 111 − 33 = 78 rows
  // of plot, and the origin at half of 78, row 39.
  CurveDisplay display({16, 33, 155, 111}, nullptr, 9999, nullptr, 3);
  EXPECT_EQ(display.sampleCount, 139);
  EXPECT_EQ(display.plotHeight, 78);
  EXPECT_EQ(display.plotOrigin.y, 39);
  float values[2] = {1.0f, -1.0f};
  // Values scale by −38, so 1 sits 38 above the origin and −1 38 below, and rowOf puts them on
  // rows 2 and 77.
  display.setCurve(0, values, 2);
  EXPECT_FLOAT_EQ(display.curve0[0], -38.0f);
  EXPECT_FLOAT_EQ(display.curve0[1], 38.0f);
  EXPECT_EQ(display.rowOf(display.curve0[0]), 2);
  EXPECT_EQ(display.rowOf(display.curve0[1]), 77);
  EXPECT_FLOAT_EQ(display.curve0[138], 0.0f) << "the last entry is always 0";
  display.markForRedraw(false);
  display.setScale(1.0f);
  EXPECT_FALSE(display.needsRedraw());
}

// The pad's values enter within 0 to 1, so a drag that freezes one axis cannot send a raw value back.
TEST(CurveDisplayGeometry, RawValuesEnterWithinTheRangeAndFrozenAxesKeepThem) {
  struct Case {
    float raw;
    float entered;
  };
  CurveDisplay display({16, 33, 155, 111}, nullptr, 9999, nullptr, 3);
  for (Case c : {Case{5.0f, 1.0f}, Case{-1e10f, 0.0f}, Case{NAN, 0.0f}, Case{INFINITY, 1.0f}, Case{-INFINITY, 0.0f}}) {
    display.setValueX(c.raw);
    display.setValueY(c.raw);
    EXPECT_EQ(display.valueX, c.entered) << c.raw;
    EXPECT_EQ(display.valueY, c.entered) << c.raw;
    CurveDisplay::DragValues start{display.valueX, display.valueY};
    CurveDisplay::DragValues frozenX = display.dragValues(start, {0, 0}, {10, 10}, KeyAlt);
    CurveDisplay::DragValues frozenY = display.dragValues(start, {0, 0}, {10, 10}, KeyControl | KeyShift);
    EXPECT_EQ(frozenX.x, c.entered);
    EXPECT_EQ(frozenY.y, c.entered);
  }
}

TEST(CurveDisplayGeometry, DragValuesWithShiftAltAndControl) {
  CurveDisplay display({16, 33, 155, 111}, nullptr, 9999, nullptr, 3);
  display.valueX = 0.5f;
  display.valueY = 0.5f;
  CurveDisplay::DragValues start{0.5f, 0.5f};
  // 139 pixels span the whole width, so x runs from 0.5 up to its limit of 1; with Shift the same
  // move adds a third as much, ending near 0.833.
  EXPECT_FLOAT_EQ(display.dragValues(start, {0, 0}, {139, 0}, 0).x, 1.0f);
  EXPECT_FLOAT_EQ(display.dragValues(start, {0, 0}, {139, 0}, KeyShift).x, 0.5f + 139 * (1.0f / 139 * 0.33333334f));
  // Alt keeps x, while 39 pixels up, half of the 78-row plot, takes y from 0.5 to 1.0.
  CurveDisplay::DragValues alt = display.dragValues(start, {0, 0}, {20, -39}, KeyAlt);
  EXPECT_FLOAT_EQ(alt.x, 0.5f);
  EXPECT_FLOAT_EQ(alt.y, 1.0f);
  CurveDisplay::DragValues control = display.dragValues(start, {0, 0}, {20, -39}, KeyControl);
  EXPECT_GT(control.x, 0.5f);
  EXPECT_FLOAT_EQ(control.y, 0.5f);
}

}  // namespace
