#include <gtest/gtest.h>

#include "PaintingView.h"
#include "TestParentWindow.h"
#include "controls/EditorPanel.h"
#include "platform/NativeObjectCount.h"
#include "toolkit/Frame.h"

namespace {

// Everything an editor's open, paint and close makes, once.
void openPaintAndClose(platform::NativeWindow parent, int32_t) {
  Frame* frame = new Frame({0, 0, 60, 40}, parent, nullptr);
  Bitmap* background = new Bitmap(testbitmaps::patternId);
  frame->setBackgroundBitmap(background);
  for (int32_t i = 0; i < 3; i++) frame->appendView(new PaintingView({i * 20, 0, i * 20 + 18, 16}, background));
  background->release();
  frame->repaint(nullptr);
  frame->viewAt(1)->markForRedraw(true);
  frame->idleRefresh();
  frame->setPointer(PointerBusy);
  delete frame;
}

// An editor's panel of controls, opened, painted with changed values and closed, once.
void openPanelPaintAndClose(platform::NativeWindow parent, int32_t) {
  Frame* frame = new Frame(EditorPanel::bounds, parent, nullptr);
  EditorPanel panel(frame, nullptr);
  panel.overlay->setControlValue(1.0f);
  frame->repaint(nullptr);
  for (int32_t i = 0; i < frame->viewCount(); i++) {
    auto* control = static_cast<Control*>(frame->viewAt(i));
    control->setControlValue(control->controlValue() == 0 ? 0.6f : 0.0f);
  }
  frame->idleRefresh();
  delete frame;
}

// A canvas of its own with its state changed, the font running through the table by round.
void changeAnOffscreenCanvas(platform::NativeWindow, int32_t round) {
  OffscreenCanvas canvas(nullptr, 8, 8, ColorGrey);
  canvas.setBrushColor(ColorRed);
  canvas.setPenStyle(PenDotted);
  canvas.selectFont(round % 9, 0, TextBold);
  canvas.selectFont(FontTiny, 0, TextUnderline);
  canvas.setTextColor(ColorCyan);
}

struct Session {
  const char* name;
  void (*run)(platform::NativeWindow parent, int32_t round);
  // Whether a first session may make what stays for the process (fonts, cached bitmaps) before
  // the count starts.
  bool warmsUp;
};

class NativeObjectLeaks : public testing::TestWithParam<Session> {};

TEST_P(NativeObjectLeaks, AThousandSessionsLeaveNoNativeObjectBehind) {
  TestParentWindow parent(400, 300);
  if (GetParam().warmsUp) GetParam().run(parent.handle(), 0);
  int32_t before = platform::liveNativeObjects();
  for (int32_t round = 0; round < 1000; round++) GetParam().run(parent.handle(), round);
  EXPECT_EQ(platform::liveNativeObjects(), before);
}

INSTANTIATE_TEST_SUITE_P(Sessions, NativeObjectLeaks,
                         testing::Values(Session{"EditorOpenPaintAndClose", openPaintAndClose, true},
                                         Session{"PanelOfEveryControl", openPanelPaintAndClose, true},
                                         Session{"OffscreenCanvasStateChanges", changeAnOffscreenCanvas, false}),
                         [](const testing::TestParamInfo<Session>& info) { return info.param.name; });

}  // namespace
