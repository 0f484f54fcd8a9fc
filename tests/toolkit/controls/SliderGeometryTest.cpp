// The arithmetic of a slider's painting and drag, called directly, on the editor's level slider:
// bounds (240, 45, 254, 192), travel from 45 to 165, the 14 x 27 handle bitmap, value 0 at the bottom.
#include <gtest/gtest.h>

#include "editor/PanelLayout.h"
#include "platform/InputFlags.h"
#include "toolkit/Bitmap.h"
#include "toolkit/controls/Sliders.h"

namespace {

constexpr int32_t handleBitmapId = panel::SliderHandle;

struct SliderFixture : testing::Test {
  SliderFixture() {
    Bitmap* handle = new Bitmap(handleBitmapId);
    // The travel runs from window y 45 to 165, inside bounds whose top is 45.
    slider = new VerticalSlider({240, 45, 254, 192}, nullptr, 5, 45, 165, handle, nullptr, {240, 45}, SliderOriginBottom);
    handle->release();
  }
  ~SliderFixture() override { slider->release(); }

  // The value a drag's first pass gives for a press at y.
  float pressedValue(int32_t y, int32_t buttons = ButtonLeft) {
    int32_t origin = 0;
    // -99 marks a press that starts no drag, outside the 0..1 range.
    if (!slider->dragOrigin({247, y}, origin)) return -99.0f;
    // The fine tracking starts with the press's buttons and the current value as its reference.
    Slider::FineTracking fine{buttons, slider->value};
    return slider->dragValue(fine, buttons, {247, y}, origin);
  }

  Slider* slider;
};

TEST_F(SliderFixture, DerivesItsTravelAndHandleLimits) {
  EXPECT_EQ(slider->style, SliderOriginBottom | SliderVertical);
  EXPECT_EQ(slider->handleWidth, 14);
  EXPECT_EQ(slider->handleHeight, 27);
  EXPECT_EQ(slider->startPos, 0);
  // travel is 165 - 45 = 120 and startPos is 45 - 45 = 0. handleMax is 120 + 27 = 147, equal to
  // the bounds height 192 - 45.
  EXPECT_EQ(slider->travel, 120);
  EXPECT_EQ(slider->handleMin, 0);
  EXPECT_EQ(slider->handleMax, 147);
  EXPECT_EQ(slider->boundsWidth, 14);
  EXPECT_EQ(slider->boundsHeight, 147);
  EXPECT_FLOAT_EQ(slider->getFineFactor(), 10.0f);
}

TEST_F(SliderFixture, PaintsTheHandleAtTheTopForOneAndAtTheBottomForZero) {
  struct Case {
    float value;
    Rect handle;
  };
  // The handle top is (1 - value) x 120: 0 for value 1, 120 for 0, 60 for 0.5. Value 1.5 paints
  // like 1.
  const Case cases[] = {{1.0f, {0, 0, 14, 27}}, {0.0f, {0, 120, 14, 147}}, {0.5f, {0, 60, 14, 87}},
                        {1.5f, {0, 0, 14, 27}}};
  for (const Case& c : cases) {
    Rect r = slider->handleRectForValue(c.value);
    EXPECT_EQ(r.left, c.handle.left) << c.value;
    EXPECT_EQ(r.top, c.handle.top) << c.value;
    EXPECT_EQ(r.right, c.handle.right) << c.value;
    EXPECT_EQ(r.bottom, c.handle.bottom) << c.value;
  }
}

TEST_F(SliderFixture, AFreeClickPutsTheHandlesCentreUnderThePointer) {
  int32_t origin = 0;
  ASSERT_TRUE(slider->dragOrigin({247, 117}, origin));
  // For a free click, the origin is the travel start plus half the handle less one: 45 + 13 - 1 =
  // 57. The value is 1 - (y - 57) / 120, so y 117 gives 0.5 and y 57 gives 1.
  EXPECT_EQ(origin, 57);
  EXPECT_FLOAT_EQ(pressedValue(117), 0.5f);
  EXPECT_FLOAT_EQ(pressedValue(57), 1.0f);
  // y 200 gives 1 - 143/120, about -0.19, since dragValue does not clamp.
  EXPECT_LT(pressedValue(200), 0.0f) << "below the travel: clamped by the drag, not here";
}

TEST_F(SliderFixture, ShiftScalesTheDistanceFromTheValueAtWhichItWentDown) {
  slider->setControlValue(0.5f);
  int32_t origin = 0;
  slider->dragOrigin({247, 117}, origin);
  Slider::FineTracking fine{ButtonLeft | KeyShift, 0.5f};
  EXPECT_FLOAT_EQ(slider->dragValue(fine, ButtonLeft | KeyShift, {247, 117}, origin), 0.5f);
  // The pointer alone would give 1.0. Shift moves from the reference 0.5 by a tenth of the
  // difference: 0.5 + 0.5 / 10.
  EXPECT_FLOAT_EQ(slider->dragValue(fine, ButtonLeft | KeyShift, {247, 57}, origin), 0.55f) << "60 pixels up";
  EXPECT_FLOAT_EQ(slider->fineAdjusted(1.0f, 0.5f), 0.55f);
  slider->setControlValue(0.55f);
  EXPECT_FLOAT_EQ(slider->dragValue(fine, ButtonLeft, {247, 57}, origin), 1.0f) << "without Shift it is under the pointer";
}

TEST_F(SliderFixture, ShiftPressedInMidDragMeasuresFromTheValueAtThatMoment) {
  int32_t origin = 0;
  slider->dragOrigin({247, 117}, origin);
  // The reference starts at 0. The first Shift step moves it to the current 0.5, so the fine
  // offset counts only from that moment.
  Slider::FineTracking fine{ButtonLeft, 0.0f};
  slider->setControlValue(slider->dragValue(fine, ButtonLeft, {247, 117}, origin));
  EXPECT_FLOAT_EQ(slider->dragValue(fine, ButtonLeft | KeyShift, {247, 117}, origin), 0.5f);
  EXPECT_FLOAT_EQ(fine.reference, 0.5f);
  EXPECT_FLOAT_EQ(slider->dragValue(fine, ButtonLeft | KeyShift, {247, 97}, origin), 0.5f + (20.0f / 120) / 10);
}

TEST_F(SliderFixture, WithoutFreeClicksOnlyAPressOnTheHandleStartsADragAndKeepsItsGrip) {
  slider->setJumpOnClick(false);
  EXPECT_FALSE(slider->jumpsOnClick());
  // At 0.5, the handle top is 60 below 45, so it spans 105 to 132.
  slider->setControlValue(0.5f);  // handle from y 105 to 132 in the window
  int32_t origin = 0;
  EXPECT_FALSE(slider->dragOrigin({247, 140}, origin)) << "below the handle";
  EXPECT_FALSE(slider->dragOrigin({255, 110}, origin)) << "beside it";
  // x 254 and y 132 are the handle's right and bottom edges.
  EXPECT_TRUE(slider->hitsHandle({254, 132})) << "edges included";
  ASSERT_TRUE(slider->dragOrigin({247, 110}, origin));
  EXPECT_FLOAT_EQ(pressedValue(110), 0.5f) << "the handle does not jump to the pointer";
}

TEST(SliderStyles, WithoutOriginBitsPaintingAndTrackingDisagreeAsTheyDo) {
  // With style 0, painting puts 1 at the top, but tracking uses no inversion. The origin is 0 + 0
  // - 1 = -1, so y 0 gives (0 + 1) / 100 = 0.01.
  Slider* slider = new VerticalSlider({0, 0, 10, 110}, nullptr, 0, 0, 100, nullptr, nullptr, {0, 0}, 0);
  EXPECT_EQ(slider->handleRectForValue(1.0f).top, 0) << "value 1 paints at the top";
  int32_t origin = 0;
  slider->dragOrigin({5, 0}, origin);
  EXPECT_FLOAT_EQ(slider->pointerValue({5, 0}, origin), 0.01f) << "a press at the top tracks to about 0";
  slider->release();
}

TEST(SliderStyles, AHorizontalSliderWithValueZeroAtTheLeftMovesAlongX) {
  Slider* slider = new Slider({10, 5, 110, 15}, nullptr, 0, 10, 90, nullptr, nullptr, {0, 0},
                              SliderHorizontal | SliderOriginLeft);
  slider->setHandleImage(nullptr);
  // Without a bitmap the handle is one pixel wide.
  EXPECT_EQ(slider->handleWidth, 1);
  EXPECT_EQ(slider->travel, 80);
  Rect r = slider->handleRectForValue(0.25f);
  // The travel is 90 - 10 = 80, and 0.25 x 80 = 20 from the left of the bounds.
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.top, 0);
  int32_t origin = 0;
  slider->dragOrigin({50, 8}, origin);
  // The press point gives 49 - 9 = 40 of 80, so 0.5.
  EXPECT_EQ(origin, 9) << "a one-pixel handle's centre is its start less one";
  EXPECT_FLOAT_EQ(slider->pointerValue({49, 8}, origin), 0.5f);
  slider->release();
}

TEST(SliderStyles, ASliderWithoutTravelKeepsItsValue) {
  // The travel is 20 - 20 = 0, so the pointer cannot change the value at any y.
  Slider* slider = new VerticalSlider({0, 0, 10, 50}, nullptr, 0, 20, 20, nullptr, nullptr, {0, 0}, SliderOriginBottom);
  slider->setControlValue(0.3f);
  int32_t origin = 0;
  slider->dragOrigin({5, 40}, origin);
  for (int32_t y : {0, 20, 49}) EXPECT_FLOAT_EQ(slider->pointerValue({5, y}, origin), 0.3f) << y;
  slider->release();
}

}  // namespace
