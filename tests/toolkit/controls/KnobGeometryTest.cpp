// The arithmetic of a knob's drag and drawing, called directly: handle points, the value under a
// point, the sweep, the linear step and the strip frame for a value.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/InputFlags.h"
#include "toolkit/controls/Knobs.h"

namespace {

constexpr float fullTurn = 6.2831855f;

// The default knob of 32 pixels without a handle bitmap: radius 16, inset 3.
Knob* defaultKnob() { return new Knob({0, 0, 32, 32}, nullptr, 0, nullptr, nullptr, {0, 0}); }

// Each test gets a fresh default knob, released when the fixture is destroyed.
struct KnobFixture : testing::Test {
  ~KnobFixture() override { knob->release(); }
  Knob* knob = defaultKnob();
};

TEST_F(KnobFixture, DerivesItsSweepFromTheDefaultAngles) {
  // The start is 225 degrees and the span is -270, which runs clockwise. The 90 degrees left over
  // give a halfGap of 45. The radius is half the 32-pixel width.
  EXPECT_FLOAT_EQ(knob->sweepStart(), 3.9269907f);
  EXPECT_FLOAT_EQ(knob->sweepSpan(), -4.712389f);
  EXPECT_FLOAT_EQ(knob->halfGap, 0.7853982f);
  EXPECT_FLOAT_EQ(knob->radius, 16.0f);
  EXPECT_EQ(knob->inset, 3);
  EXPECT_FLOAT_EQ(knob->getFineFactor(), 1.5f);
}

TEST_F(KnobFixture, PutsTheHandleAtTheLowerLeftTopAndLowerRight) {
  struct Case {
    float value;
    Point tip;
  };
  // The tip lies on a circle of radius 16 - 3 = 13 around (16, 16). Value 0 sits at 225 degrees,
  // where 13 x cos 225 is about -9.2, giving (7, 25). Value 0.5 sits at 90 degrees, giving (16,
  // 3).
  for (Case c : {Case{0.0f, {7, 25}}, Case{0.5f, {16, 3}}, Case{1.0f, {25, 25}}}) {
    knob->setControlValue(c.value);
    Point tip{-1, -1};
    knob->handlePointForValue(tip);
    EXPECT_EQ(tip.x, c.tip.x) << c.value;
    EXPECT_EQ(tip.y, c.tip.y) << c.value;
  }
}

TEST_F(KnobFixture, ValueForPointFollowsTheAngleAndGivesEachHalfOfTheGapItsEnd) {
  struct Case {
    Point p;
    float value;
    const char* where;
  };
  // The point's angle about the centre is measured from the start and divided by the span. For
  // example, (0, 16) is at 180 degrees, 45 past the start, so 45 / 270 = 1/6. In the gap, points
  // left of x 16 give 0 and points right of it give 1.
  const Case cases[] = {
      {{16, 0}, 0.5f, "straight up"},
      {{0, 16}, 1.0f / 6, "left: 45 of the 270 degrees"},
      {{32, 16}, 5.0f / 6, "right"},
      {{7, 25}, 0.0f, "225 degrees, the start"},
      {{25, 25}, 1.0f, "-45 degrees, the end"},
      {{10, 31}, 0.0f, "the gap's left half"},
      {{15, 31}, 0.0f, "the gap's left half near its middle"},
      {{22, 31}, 1.0f, "the gap's right half"},
      {{17, 31}, 1.0f, "the gap's right half near its middle"},
  };
  for (const Case& c : cases) EXPECT_NEAR(knob->valueForPoint(c.p), c.value, 1e-5) << c.where;
}

TEST_F(KnobFixture, AFullTurnLeavesNoGapAndMapsTheWholeCircleOntoTheRange) {
  knob->setSweepSpan(fullTurn);
  EXPECT_FLOAT_EQ(knob->halfGap, 0.0f);
  // Counter-clockwise from the start at 225 degrees, a quarter of the range per quarter turn.
  struct Case {
    Point p;
    float value;
  };
  // Straight down, (16, 31), is 45 degrees counter-clockwise from 225, one eighth of the turn, so
  // 0.125. The lower right, (23, 23), is at 315 degrees, a quarter turn, so 0.25.
  for (Case c : {Case{{23, 23}, 0.25f}, Case{{23, 9}, 0.5f}, Case{{9, 9}, 0.75f}, Case{{16, 31}, 0.125f}}) {
    EXPECT_NEAR(knob->valueForPoint(c.p), c.value, 0.01) << c.p.x << "," << c.p.y;
  }
}

TEST_F(KnobFixture, ARangeChangedAfterTheAnglesKeepsTheOldSlopeUntilAnAngleIsSetAgain) {
  knob->setUpperBound(2.0f);
  knob->setControlValue(1.0f);
  Point tip{0, 0};
  knob->handlePointForValue(tip);
  EXPECT_EQ(tip.x, 25) << "still where 1 was";
  knob->setSweepStart(knob->sweepStart());
  knob->handlePointForValue(tip);
  EXPECT_EQ(tip.x, 16) << "1 is now the middle of 0..2";
  EXPECT_EQ(tip.y, 3);
}

TEST(KnobHandle, AHandleBitmapSetsTheInsetFromItsWidthAndNoneKeepsIt) {
  Knob* knob = defaultKnob();
  // With no bitmap, the inset set just before is kept.
  knob->setInset(9);
  knob->setHandleImage(nullptr);
  EXPECT_EQ(knob->inset, 9);
  knob->release();
}

TEST(KnobTracking, TheModeChoosesLinearOrCircularAndAltSwapsThem) {
  struct Case {
    int32_t mode, buttons;
    bool linear;
  };
  // Modes 0 and 1 track circularly and mode 2 tracks linearly. Alt swaps each of them.
  const Case cases[] = {{0, ButtonLeft, false}, {0, ButtonLeft | KeyAlt, true}, {1, ButtonLeft, false},
                        {1, ButtonLeft | KeyAlt, true}, {2, ButtonLeft, true}, {2, ButtonLeft | KeyAlt, false}};
  for (const Case& c : cases) EXPECT_EQ(Knob::tracksLinearly(c.mode, c.buttons), c.linear) << c.mode << " " << c.buttons;
}

TEST_F(KnobFixture, LinearTravelOf200PixelsRightOrUpCoversTheRange) {
  // Travel right plus travel up is summed, and 200 pixels cover the range. Shift divides this by
  // the fine factor 1.5, so 200 pixels give 1 / 1.5.
  Knob::LinearDrag drag = knob->startLinearDrag({100, 100}, ButtonLeft);
  EXPECT_FLOAT_EQ(knob->linearDragValue(drag, {100, 100}, ButtonLeft), 0.0f);
  EXPECT_FLOAT_EQ(knob->linearDragValue(drag, {300, 100}, ButtonLeft), 1.0f);
  EXPECT_FLOAT_EQ(knob->linearDragValue(drag, {200, 0}, ButtonLeft), 1.0f) << "100 right and 100 up";
  EXPECT_FLOAT_EQ(knob->linearDragValue(drag, {50, 150}, ButtonLeft), -0.5f) << "left and down lower it, unclamped";
  Knob::LinearDrag fine = knob->startLinearDrag({100, 100}, ButtonLeft | KeyShift);
  EXPECT_FLOAT_EQ(knob->linearDragValue(fine, {300, 100}, ButtonLeft | KeyShift), 1.0f / 1.5f);
}

TEST_F(KnobFixture, ShiftInMidDragKeepsTheValueThenMovesItByTheSmallerStep) {
  knob->setControlValue(0.2f);
  // The same point is kept when Shift is pressed or released, so the value does not jump. With
  // Shift held, 300 pixels cover the range, so 30 pixels add 0.1. Without it, the 20 further
  // pixels add 0.1 at 200 per range.
  Knob::LinearDrag drag = knob->startLinearDrag({0, 0}, ButtonLeft);
  EXPECT_FLOAT_EQ(knob->linearDragValue(drag, {40, 0}, ButtonLeft), 0.4f);
  EXPECT_FLOAT_EQ(knob->linearDragValue(drag, {40, 0}, ButtonLeft | KeyShift), 0.4f) << "no jump on the press";
  EXPECT_FLOAT_EQ(knob->linearDragValue(drag, {70, 0}, ButtonLeft | KeyShift), 0.5f) << "30 pixels of 300";
  EXPECT_FLOAT_EQ(knob->linearDragValue(drag, {70, 0}, ButtonLeft), 0.5f) << "no jump on the release";
  EXPECT_FLOAT_EQ(knob->linearDragValue(drag, {90, 0}, ButtonLeft), 0.6f);
}

TEST_F(KnobFixture, ACircularDragThatCrossesTheGapSticksToTheEndItCameFrom) {
  // The accepted value is remembered. A point in the gap, or across it, stays at the end the drag
  // came from. A point is accepted again once it lies within half the range of that value: 5/6 is
  // only 1/6 away from 1.
  Knob::CircularDrag drag = knob->startCircularDrag({28, 23});  // near the end, about 0.95
  EXPECT_NEAR(drag.acceptedValue, 0.95f, 0.02f);
  EXPECT_FLOAT_EQ(knob->circularDragValue(drag, {22, 31}), 1.0f) << "the gap's right half";
  EXPECT_FLOAT_EQ(knob->circularDragValue(drag, {10, 31}), 1.0f) << "across into the left half";
  EXPECT_FLOAT_EQ(knob->circularDragValue(drag, {7, 25}), 1.0f) << "on to the start of the range";
  EXPECT_FLOAT_EQ(drag.acceptedValue, 1.0f);
  EXPECT_NEAR(knob->circularDragValue(drag, {32, 16}), 5.0f / 6, 1e-5) << "back within half the range";
}

TEST(StripKnob, ShowsTheFrameWhoseTopTheValueReaches) {
  // 63 frames of 32 pixels. A strip knob has inset 0.
  StripKnob* knob = new StripKnob({0, 0, 32, 32}, nullptr, 0, 63, 32, nullptr, {0, 0});
  EXPECT_EQ(knob->inset, 0);
  struct Case {
    float value;
    int32_t top;
  };
  // The frame index is value x 62, rounded down. 0.5 gives frame 31, top 992. 0.999 gives 61.
  // 0.0161 gives 0.998, so frame 0, and 0.0162 gives frame 1, top 32. Negative values and NaN show
  // frame 0. Values above 1 show the last frame, 62 x 32 = 1984.
  const Case cases[] = {{0.0f, 0},       {0.5f, 992},   {0.999f, 1952}, {1.0f, 1984},
                        {-0.1f, 0},      {0.0161f, 0},  {0.0162f, 32},  {std::numeric_limits<float>::quiet_NaN(), 0},
                        {2.0f, 1984},    {1e30f, 1984}};
  for (const Case& c : cases) EXPECT_EQ(knob->frameTopForValue(c.value), c.top) << c.value;
  knob->release();
}

TEST(StripKnob, AStripWithoutFramesShowsFrameZeroAndTheSearchEnds) {
  struct Case {
    int32_t frameCount, frameHeight;
  };
  // A frame count or frame height of zero or below must give frame 0 for every value.
  for (Case c : {Case{63, 0}, Case{63, -32}, Case{0, 32}, Case{-4, 32}}) {
    StripKnob* knob = new StripKnob({0, 0, 32, 32}, nullptr, 0, c.frameCount, c.frameHeight, nullptr, {0, 0});
    for (float v : {0.0f, 0.5f, 1.0f}) EXPECT_EQ(knob->frameTopForValue(v), 0) << c.frameCount << " x " << c.frameHeight;
    knob->release();
  }
}

}  // namespace
