// What an idle refresh hands the display: exactly the changed control's pixels, once.
#include <gtest/gtest.h>

#include "../EditorPanel.h"
#include "platform/scripted/ScriptedDisplay.h"

namespace {

class TouchedPixels : public testing::Test {
 protected:
  // All views are painted once and the counter is zeroed, so the first measured refresh starts
  // from a fully drawn window.
  TouchedPixels() : frame(new Frame(EditorPanel::bounds, display.window(), nullptr)), panel(frame, nullptr) {
    display.paintAll();
    display.resetTouchedPixels();
  }
  ~TouchedPixels() override { delete frame; }

  // Each call counts only the pixels handed to the display by this one idle refresh.
  int64_t refreshed() {
    display.resetTouchedPixels();
    frame->idleRefresh();
    return display.touchedPixels();
  }

  headless::Display display{400, 300};
  Frame* frame;
  EditorPanel panel;
};

TEST_F(TouchedPixels, OneChangedControlCostsItsOwnRectangleOnce) {
  EXPECT_EQ(refreshed(), 0);
  panel.knob->setControlValue(0.7f);
  // 32 × 32 is the knob's rectangle. In the next step, 14 × 147 matches a rectangle 14 pixels wide
  // and 147 tall, the slider's size.
  EXPECT_EQ(refreshed(), 32 * 32);
  panel.slider->setControlValue(0.3f);
  EXPECT_EQ(refreshed(), 14 * 147);
  panel.knob->setControlValue(0.1f);
  panel.slider->setControlValue(0.9f);
  EXPECT_EQ(refreshed(), 32 * 32 + 14 * 147);
  // With nothing changed since the last refresh, repainting costs zero pixels, so each change is
  // drawn only once.
  EXPECT_EQ(refreshed(), 0);
}

}  // namespace
