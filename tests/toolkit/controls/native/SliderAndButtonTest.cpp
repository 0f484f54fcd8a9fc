// Sliders, toggle buttons and the splash overlay pressed on the in-memory display's scripted pointer.
#include <cmath>

#include "editor/PanelLayout.h"
#include "ControlFrameFixture.h"
#include "TestBitmaps.h"
#include "platform/InputFlags.h"
#include "toolkit/Bitmap.h"
#include "toolkit/WindowCanvas.h"
#include "toolkit/controls/Buttons.h"
#include "toolkit/controls/Sliders.h"

namespace {

using headless::PointerStep;

// Shorthand for the left-button flag that every scripted pointer step below combines with key
// flags.
constexpr int32_t L = ButtonLeft;
constexpr int32_t handleBitmapId = panel::SliderHandle;

// The editor's level slider: (240, 45, 254, 192), travel 45 to 165, value 0 at the bottom, tag 5.
class SliderDrag : public ControlFrameFixture {
 protected:
  // The fixture releases its own reference to the handle bitmap as soon as the slider has been
  // built with it.
  SliderDrag() {
    Bitmap* handle = new Bitmap(handleBitmapId);
    slider = attach(new VerticalSlider({240, 45, 254, 192}, this, 5, 45, 165, handle, nullptr, {240, 45}, SliderOriginBottom));
    handle->release();
  }
  // The idle refresh paints the new value, so each test starts with the value on screen equal to
  // the one set. The busy-host test relies on that painted value.
  void setValue(float v) {
    slider->setControlValue(v);
    frame->idleRefresh();
  }
  Slider* slider;
};

// The trace gives the scale: 60 pixels up (117 to 57) moves the value by 0.5, so the 120-pixel
// travel spans the whole range. The press at y=117 jumps from 0.2 to 0.5. At y=200 the pointer
// lies below the travel, so the value clamps to 0.
TEST_F(SliderDrag, FollowsThePointerWithinItsRangeAndTellsOnlyOfMoves) {
  setValue(0.2f);
  // Each pass reads the buttons, then works on the position of the pass before.
  Log heard = press({247, 117}, {{{247, 117}, L},
                                 {{247, 117}, L},
                                 {{247, 57}, L},
                                 {{247, 57}, L},
                                 {{247, 200}, L},
                                 {{247, 200}, L},
                                 {{247, 200}, 0}});
  // Each position is repeated in the script, but each value appears only once, because a pass that
  // lands on the current value tells nothing.
  EXPECT_EQ(heard, (Log{"begin 5", "0.500", "1.000", "0.000", "end 5"}));
}

// A busy host gives no idle between events, so nothing repaints the slider: a drag that takes the
// value back onto the one on screen must still tell it, or the listener keeps the value in between.
TEST_F(SliderDrag, ADragBackOntoThePaintedValueWithoutARepaintIsStillHeard) {
  // An empty host-idle callback means no idle refresh runs between pointer events, so the painted
  // value stays 0.5 throughout the drag.
  display.setHostIdle([] {});
  setValue(0.5f);
  Log heard = press({247, 117}, {{{247, 117}, L},
                                 {{247, 117}, L},
                                 {{247, 57}, L},
                                 {{247, 57}, L},
                                 {{247, 117}, L},
                                 {{247, 117}, L},
                                 {{247, 117}, 0}});
  // The final 0.500 equals the value still on screen, yet it is heard. Without it, the listener
  // would be left at 1.000.
  EXPECT_EQ(heard, (Log{"begin 5", "1.000", "0.500", "end 5"}));
}

// The same press at y=117 moved 0.2 to 0.5 in the first test. Here the second step already has the
// button up, so the drag ends before any value is computed and only the gesture is told.
TEST_F(SliderDrag, LeavesBeforeComputingOnceTheButtonIsUp) {
  setValue(0.2f);
  EXPECT_EQ(press({247, 117}, {{{247, 117}, L}, {{247, 117}, 0}}), (Log{"begin 5", "end 5"}));
  EXPECT_FLOAT_EQ(slider->controlValue(), 0.2f);
}

TEST_F(SliderDrag, ShiftHeldFromThePressMovesATenthAsFar) {
  setValue(0.5f);
  // The drag moves 60 pixels up, which is 0.5 without Shift. With Shift held it is a tenth of
  // that, 0.05, so 0.5 becomes 0.55. The press itself at y=117 maps to the current 0.5.
  Log heard = press({247, 117}, {{{247, 117}, L | KeyShift}, {{247, 57}, L | KeyShift}, {{247, 57}, L | KeyShift}, {{247, 57}, 0}});
  EXPECT_EQ(heard, (Log{"begin 5", "0.550", "end 5"}));
}

// Control+click sets the home value directly: one value, no begin or end, wherever on the slider
// the press lands.
TEST_F(SliderDrag, ControlClickRestoresTheHomeValueWithoutAGesture) {
  slider->setHomeValue(1.0f);
  setValue(0.2f);
  EXPECT_EQ(press({247, 150}, {{{247, 150}, L | KeyControl}}), Log{"1.000"});
}

TEST_F(SliderDrag, WithoutFreeClicksAPressOffTheHandleStartsNothing) {
  slider->setJumpOnClick(false);
  setValue(0.5f);
  // At 0.5, y=170 is off the handle, so with jump-on-click turned off the press and the following
  // move start nothing.
  EXPECT_EQ(press({247, 170}, {{{247, 170}, L}, {{247, 100}, L}, {{247, 100}, 0}}), Log{});
  // The press at y=110 grips the handle, and moving up 10 pixels adds 10/120 ≈ 0.083, so 0.5
  // becomes 0.583 rather than jumping to the pointer.
  EXPECT_EQ(press({247, 110}, {{{247, 110}, L}, {{247, 100}, L}, {{247, 100}, L}, {{247, 100}, 0}}),
            (Log{"begin 5", "0.583", "end 5"}))
      << "grabbed 5 pixels into the handle, it keeps that grip";
}

// A host's raw value is made valid where it enters the slider, so neither a drag nor a Shift-drag
// that starts from it can send anything outside the range back.
TEST_F(SliderDrag, RawValuesEnterWithinTheRangeAndNoDragFromThemLeavesIt) {
  struct Case {
    float raw;
    float entered;
  };
  // Out-of-range and infinite values clamp to the nearer end, and NaN enters as 0.
  for (Case c : {Case{5.0f, 1.0f}, Case{-1e10f, 0.0f}, Case{NAN, 0.0f}, Case{INFINITY, 1.0f}, Case{-INFINITY, 0.0f}}) {
    for (int32_t keys : {0, int32_t{KeyShift}}) {
      setValue(c.raw);
      EXPECT_EQ(slider->controlValue(), c.entered) << c.raw;
      // Each drag goes up to y=57 and then past the bottom to y=200, so an unclamped value would
      // surface at either end.
      Log heard = press({247, 117}, {{{247, 117}, L | keys}, {{247, 57}, L | keys}, {{247, 200}, L | keys}, {{247, 200}, 0}});
      EXPECT_TRUE(heardOnlyValidValues(heard)) << c.raw << " keys " << keys;
    }
  }
  // A NaN wheel distance leaves the turn reported as unused. The flag starts true so that the call
  // must clear it.
  bool used = true;
  turnWheel({247, 100}, 0, NAN, &used);
  EXPECT_FALSE(used);
}

TEST_F(SliderDrag, TheWheelStepsTheValue) {
  setValue(0.5f);
  // Two notches down from 0.5 give 0.3, so one wheel unit here is 0.1.
  EXPECT_EQ(turnWheel({247, 100}, 0, -2.0f), Log{"0.300"});
}

TEST_F(SliderDrag, ASliderWithoutTravelKeepsItsValueWhileDragged) {
  // Both travel ends are 60, which gives zero travel. Pointer moves cannot map to a new value, so
  // only the gesture is told and 0.4 survives.
  auto* flat = attach(new VerticalSlider({300, 50, 314, 100}, this, 6, 60, 60, nullptr, nullptr, {0, 0}, SliderOriginBottom));
  flat->setControlValue(0.4f);
  frame->idleRefresh();
  EXPECT_EQ(press({307, 70}, {{{307, 70}, L}, {{307, 90}, L}, {{307, 55}, L}, {{307, 55}, 0}}), (Log{"begin 6", "end 6"}));
  EXPECT_FLOAT_EQ(flat->controlValue(), 0.4f);
}

class ButtonPress : public ControlFrameFixture {
 protected:
  ButtonPress() { button = attach(new ToggleButton({10, 10, 41, 23}, this, 2, nullptr)); }
  // Each click is a single press step at (20, 15) with the given flags, inside the button's
  // rectangle.
  Log click(int32_t buttons) { return press({20, 15}, {{{20, 15}, buttons}}); }
  ToggleButton* button;
};

// The expected values 1, 0, 1, 0 alternate only on steps that include the left button. A
// right-only click is ignored.
TEST_F(ButtonPress, EveryLeftClickFlipsItAndIsHeardWhateverElseIsHeld) {
  EXPECT_EQ(click(L), Log{"1.000"});
  EXPECT_EQ(click(L), Log{"0.000"});
  EXPECT_EQ(click(L | KeyControl), Log{"1.000"}) << "Control+click is no reset here";
  EXPECT_EQ(click(L | KeyShift | ButtonRight), Log{"0.000"});
  EXPECT_EQ(click(ButtonRight), Log{});
  button->setControlValue(0.7f);
  EXPECT_EQ(click(L), Log{"1.000"}) << "0.7 truncates to 0, so the click turns it on";
  button->setControlValue(0.0f);
  // The value is already 0 on the button, and the click still reports the flip to 1.
  EXPECT_EQ(click(L), Log{"1.000"}) << "heard although the owner had just set the old value";
  EXPECT_EQ(turnWheel({20, 15}, 0, 1.0f), Log{}) << "no wheel";
}

// The about screen: a hot spot at (10, 10, 20, 20) that shows its picture over (0, 0, 200, 150).
class OverlayPress : public ControlFrameFixture {
 protected:
  // The hot spot is 10 × 10, and the picture rectangle (0, 0, 200, 150) is what the overlay's
  // bounds grow to while it is shown.
  OverlayPress() {
    Bitmap* picture = new Bitmap(testbitmaps::patternId);
    overlay = attach(new SplashOverlay({10, 10, 20, 20}, this, 9, picture, {0, 0, 200, 150}, {0, 0}));
    picture->release();
  }
  Log click(Point where) { return press(where, {{where, L}}); }
  SplashOverlay* overlay;
};

// The sequence is: a click on the hot spot sets the value to 1 and makes the overlay the frame's
// modal view over the picture's bounds. While it is modal, a click outside those bounds is
// dropped. A click inside sets the value to 0, clears the modal view and shrinks the bounds back
// to the hot spot.
TEST_F(OverlayPress, ShowsModallyHidesOnAClickOnThePictureAndRestoresItsBounds) {
  EXPECT_EQ(click({15, 15}), Log{"1.000"});
  EXPECT_EQ(frame->modalView(), overlay);
  EXPECT_EQ(overlay->bounds.right, 200);
  EXPECT_EQ(click({300, 250}), Log{}) << "a click beside the picture reaches nobody";
  EXPECT_EQ(click({150, 100}), Log{"0.000"});
  EXPECT_EQ(frame->modalView(), nullptr);
  EXPECT_EQ(overlay->bounds.left, 10);
  EXPECT_EQ(overlay->bounds.right, 20);
  EXPECT_EQ(click({150, 100}), Log{}) << "hidden again: only the hot spot answers";
}

// Another view is made modal first, so the overlay cannot take the modal slot. The press is sent
// straight to onMouseDown because the frame would route it to the modal view instead.
TEST_F(OverlayPress, ARefusedOverlayStaysHiddenAndKeepsItsBounds) {
  View other({0, 0, 1, 1});
  frame->assignModalView(&other);
  // Placing the pointer with the left button sets the button state the overlay can read from the
  // canvas.
  display.placePointer({15, 15}, L);
  {
    WindowCanvas canvas(frame, frame->window);
    overlay->onMouseDown(canvas.get(), {15, 15});
  }
  EXPECT_EQ(log, Log{});
  EXPECT_EQ(overlay->controlValue(), 0.0f);
  EXPECT_EQ(overlay->bounds.right, 20);
  frame->assignModalView(nullptr);
  EXPECT_EQ(click({15, 15}), Log{"1.000"}) << "the next click shows it";
  EXPECT_EQ(overlay->bounds.right, 200);
}

// This overlay is never attached to a frame, so it has nowhere to become modal. Two presses must
// each leave it hidden at its hot-spot bounds. The test releases it itself because no frame owns
// it.
TEST_F(OverlayPress, AnOverlayWithoutAFrameStaysHiddenAndKeepsItsBounds) {
  auto* loose = new SplashOverlay({10, 10, 20, 20}, this, 9, nullptr, {0, 0, 200, 150}, {0, 0});
  display.placePointer({15, 15}, L);
  Canvas canvas(nullptr, nullptr, display.window());
  loose->onMouseDown(&canvas, {15, 15});
  loose->onMouseDown(&canvas, {15, 15});
  EXPECT_EQ(log, Log{});
  EXPECT_EQ(loose->controlValue(), 0.0f);
  EXPECT_EQ(loose->bounds.left, 10);
  EXPECT_EQ(loose->bounds.right, 20);
  loose->release();
}

}  // namespace
