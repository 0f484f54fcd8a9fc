// A knob's drag on the in-memory display's scripted pointer: what the listener hears, the edit
// gesture around it, the knob modes, Shift, the gap, the home-value click and the wheel.
#include <climits>
#include <cmath>

#include "ControlFrameFixture.h"
#include "platform/InputFlags.h"
#include "toolkit/controls/Knobs.h"

namespace {

using headless::PointerStep;

constexpr int32_t L = ButtonLeft;

// A 32-pixel knob at (100, 100) with tag 3 and value 0.2; its centre is (116, 116).
class KnobDrag : public ControlFrameFixture {
 protected:
  KnobDrag() { knob = attach(new Knob({100, 100, 132, 132}, this, 3, nullptr, nullptr, {0, 0})); }
  void setValue(float v) {
    knob->setControlValue(v);
    frame->idleRefresh();
  }
  Knob* knob;
};

TEST_F(KnobDrag, ACircularClickJumpsToThePointersAngleAndTheDragFollowsIt) {
  setValue(0.2f);
  Log heard = press({116, 100}, {{{116, 100}, L}, {{132, 116}, L}, {{132, 116}, L}, {{132, 116}, 0}});
  EXPECT_EQ(heard, (Log{"begin 3", "0.500", "0.833", "end 3"}));
  EXPECT_FLOAT_EQ(knob->controlValue(), 5.0f / 6);
  EXPECT_GE(pumps, 3) << "the frame was kept painted between pointer events";
  EXPECT_FALSE(knob->needsRedraw());
}

TEST_F(KnobDrag, ALinearClickDoesNotJumpAndTravelMovesTheValue) {
  mode = 2;
  setValue(0.2f);
  Log heard = press({116, 116}, {{{116, 116}, L}, {{136, 116}, L}, {{136, 96}, L}, {{136, 96}, 0}});
  EXPECT_EQ(heard, (Log{"begin 3", "0.300", "0.400", "end 3"}));
}

TEST_F(KnobDrag, TheModeIsSwappedByAlt) {
  struct Case {
    int32_t mode;
    int32_t keys;
    bool jumps;
  };
  for (Case c : {Case{0, 0, true}, Case{0, KeyAlt, false}, Case{2, 0, false}, Case{2, KeyAlt, true}, Case{1, KeyAlt, false}}) {
    mode = c.mode;
    setValue(0.2f);
    Log heard = press({116, 100}, {{{116, 100}, L | c.keys}, {{116, 100}, 0}});
    Log expected = c.jumps ? Log{"begin 3", "0.500", "end 3"} : Log{"begin 3", "end 3"};
    EXPECT_EQ(heard, expected) << "mode " << c.mode << (c.keys ? " with Alt" : "");
  }
}

TEST_F(KnobDrag, ShiftPressedInMidDragDoesNotJumpAndThenMovesByTheSmallerStep) {
  mode = 2;
  setValue(0.2f);
  // 20 pixels at 200 for the range, then Shift: 30 and 30 more at 300 for the range, and neither
  // the press of Shift nor the release moves the value by itself.
  Log heard = press({116, 116}, {{{116, 116}, L},
                                 {{136, 116}, L},
                                 {{136, 116}, L | KeyShift},
                                 {{166, 116}, L | KeyShift},
                                 {{196, 116}, L | KeyShift},
                                 {{196, 116}, 0}});
  EXPECT_EQ(heard, (Log{"begin 3", "0.300", "0.400", "0.500", "end 3"}));
}

TEST_F(KnobDrag, CrossingTheGapSticksToTheEndTheValueCameFrom) {
  setValue(0.95f);
  Log heard = press({128, 123}, {{{128, 123}, L},
                                 {{122, 131}, L},    // the gap's right half
                                 {{110, 131}, L},    // across into its left half
                                 {{107, 125}, L},    // on to the start of the range
                                 {{132, 116}, L},    // back within half the range
                                 {{132, 116}, 0}});
  EXPECT_EQ(heard, (Log{"begin 3", "0.945", "1.000", "0.833", "end 3"}));
}

TEST_F(KnobDrag, ControlClickRestoresTheHomeValueOnceWithoutAGesture) {
  setValue(0.2f);
  EXPECT_EQ(press({116, 100}, {{{116, 100}, L | KeyControl}}), Log{"0.500"});
  frame->idleRefresh();
  EXPECT_EQ(press({116, 100}, {{{116, 100}, L | KeyControl}}), Log{}) << "at home and shown there: nothing to tell";
  setValue(0.2f);
  Log heard = press({116, 116}, {{{116, 116}, L | KeyControl | KeyShift}, {{116, 116}, 0}});
  EXPECT_EQ(heard.front(), "begin 3") << "Control with Shift is an ordinary drag";
  EXPECT_EQ(heard.back(), "end 3");
}

// A busy host gives no idle between events, so nothing repaints the knob: a value taken back onto the
// one on screen must still be told, or the listener keeps the value in between.
TEST_F(KnobDrag, AValueTakenBackOntoThePaintedOneWithoutARepaintIsStillHeard) {
  display.setHostIdle([] {});
  setValue(0.5f);
  EXPECT_EQ(turnWheel({116, 116}, 0, 1.0f), Log{"0.600"});
  EXPECT_EQ(turnWheel({116, 116}, 0, -1.0f), Log{"0.500"}) << "the wheel";
  EXPECT_EQ(turnWheel({116, 116}, 0, 1.0f), Log{"0.600"});
  EXPECT_EQ(press({116, 100}, {{{116, 100}, L | KeyControl}}), Log{"0.500"}) << "the home value";
  mode = 2;
  Log heard = press({116, 116}, {{{116, 116}, L}, {{126, 116}, L}, {{116, 116}, L}, {{116, 116}, 0}});
  EXPECT_EQ(heard, (Log{"begin 3", "0.550", "0.500", "end 3"})) << "a drag";
}

TEST_F(KnobDrag, OtherButtonsAndADisabledKnobIgnoreThePress) {
  setValue(0.2f);
  EXPECT_EQ(press({116, 100}, {{{116, 100}, ButtonRight}}), Log{});
  knob->enableMouse(false);
  EXPECT_EQ(press({116, 100}, {{{116, 100}, L}}), Log{});
}

TEST_F(KnobDrag, TheWheelStepsTheValueATenthAsFarWithShiftAndStopsAtTheEnds) {
  knob->setWheelStep(1.0f / 18);
  setValue(0.5f);
  bool used = false;
  EXPECT_EQ(turnWheel({116, 116}, 0, 1.0f, &used), Log{"0.556"});
  EXPECT_TRUE(used);
  frame->idleRefresh();
  EXPECT_EQ(turnWheel({116, 116}, KeyShift, -1.0f), Log{"0.550"});
  setValue(1.0f);
  EXPECT_EQ(turnWheel({116, 116}, 0, 1.0f, &used), Log{}) << "at the end: no change, nothing heard";
  EXPECT_TRUE(used) << "the turn still counts as used";
  knob->enableMouse(false);
  turnWheel({116, 116}, 0, 1.0f, &used);
  EXPECT_FALSE(used);
}

// A host's raw value is made valid where it enters the knob, so no drag that starts from it, linear
// or circular, with or without Shift, can send anything outside the range back.
TEST_F(KnobDrag, RawValuesEnterWithinTheRangeAndNoDragFromThemLeavesIt) {
  struct Case {
    float raw;
    float entered;
  };
  for (Case c : {Case{5.0f, 1.0f}, Case{-1e10f, 0.0f}, Case{NAN, 0.0f}, Case{INFINITY, 1.0f}, Case{-INFINITY, 0.0f}}) {
    for (int32_t knobMode : {0, 2}) {
      for (int32_t keys : {0, int32_t{KeyShift}}) {
        mode = knobMode;
        setValue(c.raw);
        EXPECT_EQ(knob->controlValue(), c.entered) << c.raw;
        Log heard = press({116, 116}, {{{116, 116}, L | keys}, {{126, 100}, L | keys}, {{96, 136}, L}, {{96, 136}, 0}});
        EXPECT_TRUE(heardOnlyValidValues(heard)) << c.raw << " mode " << knobMode << " keys " << keys;
      }
    }
  }
}

TEST_F(KnobDrag, AWheelDistanceThatIsNotANumberTurnsNothing) {
  setValue(0.5f);
  bool used = true;
  EXPECT_EQ(turnWheel({116, 116}, 0, NAN, &used), Log{});
  EXPECT_FALSE(used);
  EXPECT_EQ(knob->controlValue(), 0.5f);
}

// The linear travel is taken without integer overflow (UBSan watches in the sanitizer build).
TEST_F(KnobDrag, PointerCoordinatesAtTheEndsOfTheIntegerRangeDriveALinearDragToItsEnds) {
  mode = 2;
  setValue(0.5f);
  Log heard = press({116, 116}, {{{116, 116}, L}, {{INT_MAX, INT_MIN}, L}, {{INT_MIN, INT_MAX}, L}, {{INT_MIN, INT_MAX}, 0}});
  EXPECT_EQ(heard, (Log{"begin 3", "1.000", "0.000", "end 3"}));
  Knob::LinearDrag drag = knob->startLinearDrag({INT_MIN, INT_MAX}, L);
  EXPECT_TRUE(std::isfinite(knob->linearDragValue(drag, {INT_MAX, INT_MIN}, L | KeyShift)));
}

TEST(KnobWithoutListener, IsDraggedAndResetWithNobodyToTell) {
  headless::Display display(100, 100);
  Frame frame({0, 0, 100, 100}, display.window(), nullptr);
  Knob* knob = new Knob({0, 0, 32, 32}, nullptr, 0, nullptr, nullptr, {0, 0});
  frame.appendView(knob);
  display.scriptPointer({{{16, 0}, ButtonLeft | KeyControl}});
  display.press({16, 0});
  EXPECT_FLOAT_EQ(knob->controlValue(), 0.5f);
  display.scriptPointer({{{0, 16}, ButtonLeft}, {{0, 16}, 0}});
  display.press({0, 16});
  EXPECT_NEAR(knob->controlValue(), 1.0f / 6, 1e-5);
}

}  // namespace
