/*
 * Checks a base control's starting values, its redraw bookkeeping, its clamping and how it counts
 * references to its background bitmap, using a minimal subclass. The redraw tests expect
 * needsRedraw to be true in two cases: when the dirty flag is set, or when the drawn value differs
 * from the value. They also expect refresh to paint and then record the value it drew. The
 * subclass's paint only clears the mark, so after a refresh nothing should be left pending.
 */
#include <gtest/gtest.h>

#include "TestBitmaps.h"
#include "toolkit/Bitmap.h"
#include "toolkit/controls/Control.h"

namespace {

class PlainControl : public Control {
 public:
  explicit PlainControl(Bitmap* background = nullptr) : Control({0, 0, 10, 10}, nullptr, 7, background) {}
  // Clearing the mark is all the painting needed for refresh to end with needsRedraw false and the
  // drawn value equal to the value.
  void paint(Canvas*) override { markForRedraw(false); }
};

TEST(Control, StartsInNeedOfARedrawWithTheDefaultRangeAndSteps) {
  PlainControl control;
  EXPECT_TRUE(control.needsRedraw());
  EXPECT_EQ(control.controlValue(), 0.0f);
  EXPECT_EQ(control.lowerBound(), 0.0f);
  EXPECT_EQ(control.upperBound(), 1.0f);
  EXPECT_EQ(control.getHomeValue(), 0.5f);
  EXPECT_EQ(control.getWheelStep(), 0.1f);
  EXPECT_EQ(control.tagNumber(), 7);
  EXPECT_TRUE(control.isMouseEnabled());
  EXPECT_FALSE(control.isTransparent());
}

TEST(Control, AChangedValueAloneMakesItNeedARedrawAndPaintingRecordsTheValue) {
  PlainControl control;
  control.markForRedraw(false);
  EXPECT_FALSE(control.needsRedraw());
  control.setControlValue(0.3f);
  EXPECT_TRUE(control.needsRedraw());
  control.refresh(nullptr);
  EXPECT_FALSE(control.needsRedraw());
  EXPECT_EQ(control.getDrawnValue(), 0.3f);
}

TEST(Control, MarkingMovesTheDrawnValueOffTheValueSoClearingDirtyAloneIsNotEnough) {
  PlainControl control;
  control.setControlValue(0.3f);
  control.markForRedraw(true);
  EXPECT_EQ(control.getDrawnValue(), -1.0f);
  control.dirty = false;
  EXPECT_TRUE(control.needsRedraw());
  control.setLowerBound(-1.0f);
  control.setControlValue(-1.0f);
  control.markForRedraw(true);
  EXPECT_EQ(control.getDrawnValue(), 0.0f);
}

TEST(Control, ClampingTestsTheUpperBoundFirst) {
  struct Case {
    float value, min, max, clamped;
  };
  // The upper bound is tested first, which shows only when the bounds are inverted. With min 1 and
  // max 0, 0.5 is above max and becomes 0. -3 is not above 0, so the lower test makes it 1.
  const Case cases[] = {{1.5f, 0, 1, 1}, {-0.2f, 0, 1, 0}, {0.5f, 0, 1, 0.5f}, {0.5f, 1, 0, 0}, {-3, 1, 0, 1}};
  for (const Case& c : cases) {
    PlainControl control;
    control.setLowerBound(c.min);
    control.setUpperBound(c.max);
    // The field is written directly so that clampValue alone decides the result.
    control.value = c.value;
    control.clampValue();
    EXPECT_EQ(control.controlValue(), c.clamped) << c.value << " in [" << c.min << ", " << c.max << "]";
  }
}

TEST(Control, TheRangeSettersNeitherClampNorMark) {
  PlainControl control;
  control.setControlValue(0.8f);
  control.markForRedraw(false);
  control.setUpperBound(0.5f);
  EXPECT_EQ(control.controlValue(), 0.8f);
  EXPECT_FALSE(control.needsRedraw());
}

TEST(Control, HoldsOneReferenceToItsBackgroundAndKeepsTheSameBitmapAliveWhenGivenItAgain) {
  Bitmap* first = new Bitmap(testbitmaps::patternId);
  Bitmap* second = new Bitmap(testbitmaps::stripId);
  {
    PlainControl control(first);
    // The count is 2: one from new and one taken by the constructor. After the release below, the
    // control is the only owner, so passing the same pointer again must not free it.
    EXPECT_EQ(first->refCount, 2);
    first->release();
    control.setBackgroundImage(first);
    ASSERT_EQ(control.backgroundImage(), first);
    EXPECT_EQ(first->refCount, 1) << "handing back the held bitmap neither frees nor double-counts it";
    EXPECT_EQ(first->width(), 6);
    // This extra reference keeps first alive after the control lets go of it, so that the release
    // at the end stays balanced.
    first->retain();
    control.setBackgroundImage(second);
    EXPECT_EQ(first->refCount, 1);
    EXPECT_EQ(second->refCount, 2);
    control.setBackgroundImage(nullptr);
    EXPECT_EQ(control.backgroundImage(), nullptr);
    EXPECT_EQ(second->refCount, 1);
  }
  first->release();
  second->release();
}

TEST(Control, ReleasesItsBackgroundWhenDestroyed) {
  Bitmap* bitmap = new Bitmap(testbitmaps::patternId);
  (new PlainControl(bitmap))->release();
  EXPECT_EQ(bitmap->refCount, 1);
  bitmap->release();
}

}  // namespace
