// After one control's value changes, the frame's idle refresh writes only that control's rectangle
// to the window. Seen on both backends by covering the window with a marker colour first: whatever
// the refresh wrote is no longer the marker.
#include <gtest/gtest.h>

#include <vector>

#include "EditorPanel.h"
#include "PixelSurface.h"
#include "TestParentWindow.h"
#include "toolkit/WindowCanvas.h"

namespace {

constexpr Color marker{1, 254, 3, 0};

class RepaintEconomy : public testing::Test {
 protected:
  RepaintEconomy() : parent(400, 300), frame(new Frame(EditorPanel::bounds, parent.handle(), nullptr)), panel(frame, nullptr) {
    frame->repaint(nullptr);
  }
  ~RepaintEconomy() override { delete frame; }

  void coverWithMarker() {
    WindowCanvas canvas(frame, frame->window);
    canvas.get()->setBrushColor(marker);
    canvas.get()->fillInterior({-1, -1, EditorPanel::bounds.right, EditorPanel::bounds.bottom});
  }

  // The pixels the refresh wrote: those that are no longer the marker, as a bounding box and count.
  struct Written {
    Rect box{1 << 20, 1 << 20, -1, -1};
    int32_t count = 0;
  };
  Written written() {
    PixelSurface surface(EditorPanel::bounds.right, EditorPanel::bounds.bottom, ColorBlack);
    platform::NativeContext window = platform::windowContext(frame->window);
    platform::copyBlock(surface.canvas().deviceContext, EditorPanel::bounds, window, {0, 0}, platform::RasterOp::Copy);
    platform::releaseWindowContext(frame->window, window);
    Written result;
    for (int32_t y = 0; y < surface.height; y++) {
      for (int32_t x = 0; x < surface.width; x++) {
        if (surface.pixel(x, y) == marker) continue;
        result.count++;
        result.box = {std::min(result.box.left, x), std::min(result.box.top, y), std::max(result.box.right, x + 1),
                      std::max(result.box.bottom, y + 1)};
      }
    }
    return result;
  }

  void expectOnly(Rect r, const Written& w) {
    EXPECT_EQ(w.count, r.width() * r.height());
    EXPECT_EQ(w.box.left, r.left);
    EXPECT_EQ(w.box.top, r.top);
    EXPECT_EQ(w.box.right, r.right);
    EXPECT_EQ(w.box.bottom, r.bottom);
  }

  TestParentWindow parent;
  Frame* frame;
  EditorPanel panel;
};

TEST_F(RepaintEconomy, ANothingChangedRefreshWritesNothing) {
  frame->idleRefresh();
  coverWithMarker();
  frame->idleRefresh();
  EXPECT_EQ(written().count, 0);
}

TEST_F(RepaintEconomy, AKnobsNewValueRepaintsOnlyTheKnob) {
  frame->idleRefresh();
  coverWithMarker();
  panel.knob->setControlValue(0.7f);
  frame->idleRefresh();
  expectOnly(EditorPanel::where(panel::Kind::Knob, ParamSharpness), written());
}

TEST_F(RepaintEconomy, ASlidersNewValueRepaintsOnlyTheSlider) {
  frame->idleRefresh();
  coverWithMarker();
  panel.slider->setControlValue(0.3f);
  frame->idleRefresh();
  expectOnly(EditorPanel::where(panel::Kind::Slider, ParamOutputLevel), written());
}

}  // namespace
