#include <gtest/gtest.h>

#include "PaintingView.h"
#include "TestParentWindow.h"
#include "controls/EditorPanel.h"
#include "toolkit/Frame.h"

namespace {

// Everything an editor's open, paint and close makes, once.
void openPaintAndClose(platform::NativeWindow parent) {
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

TEST(NativeObjectLeaks, AThousandEditorSessionsLeaveNoNativeObjectBehind) {
  TestParentWindow parent(200, 100);
  openPaintAndClose(parent.handle());
  int32_t before = platform::liveNativeObjects();
  for (int32_t i = 0; i < 1000; i++) openPaintAndClose(parent.handle());
  EXPECT_EQ(platform::liveNativeObjects(), before);
}

// An editor's panel of controls, opened, painted with changed values and closed, once.
void openPanelPaintAndClose(platform::NativeWindow parent) {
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

TEST(NativeObjectLeaks, AThousandPanelsOfEveryControlLeaveNoNativeObjectBehind) {
  TestParentWindow parent(400, 300);
  openPanelPaintAndClose(parent.handle());
  int32_t before = platform::liveNativeObjects();
  for (int32_t i = 0; i < 1000; i++) openPanelPaintAndClose(parent.handle());
  EXPECT_EQ(platform::liveNativeObjects(), before);
}

TEST(NativeObjectLeaks, CanvasStateChangesAndOffscreenCanvasesFreeWhatTheyMake) {
  int32_t before = platform::liveNativeObjects();
  for (int32_t i = 0; i < 1000; i++) {
    OffscreenCanvas canvas(nullptr, 8, 8, ColorGrey);
    canvas.setBrushColor(ColorRed);
    canvas.setPenStyle(PenDotted);
    canvas.selectFont(i % 9, 0, TextBold);
    canvas.selectFont(FontTiny, 0, TextUnderline);
    canvas.setTextColor(ColorCyan);
  }
  EXPECT_EQ(platform::liveNativeObjects(), before);
}

}  // namespace
