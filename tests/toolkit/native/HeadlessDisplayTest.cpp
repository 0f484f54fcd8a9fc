/*
 * Drives frames through the headless display: the frame's native child window, the painting of its
 * background, and presses and scripted drags routed to its views. Each test builds its own display
 * and frame and adds views to the frame. Results are read back as child-window geometry, pixels,
 * paint counts or a log. The drag test attaches a bare editor so the frame's idle pump has a clock
 * and can deliver the first paint while a view still holds the mouse.
 */
#include <gtest/gtest.h>

#include "RecordingView.h"
#include "TestBitmaps.h"
#include "editor/GuiEditorBase.h"
#include "platform/headless/HeadlessDisplay.h"
#include "toolkit/Bitmap.h"
#include "toolkit/Canvas.h"
#include "platform/InputFlags.h"

namespace {

using Log = std::vector<std::string>;

TEST(HeadlessFrameWindow, IsAChildTitledWindowOfTheFramesSizeAtTheParentsCorner) {
  headless::Display display(100, 80);
  Frame frame({0, 0, 40, 30}, display.window(), nullptr);
  ASSERT_EQ(display.children().size(), 1u);
  platform::NativeWindow child = display.children()[0];
  EXPECT_EQ(child, frame.window);
  EXPECT_EQ(display.childTitle(child), "Window");
  Rect r = display.childRect(child);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.width(), 40);
  EXPECT_EQ(r.height(), 30);
}

TEST(HeadlessFrameWindow, TheFirstPaintShowsTheBackgroundOnTheDisplay) {
  headless::Display display(100, 80);
  Frame frame({0, 0, 40, 30}, display.window(), nullptr);
  Bitmap* background = new Bitmap(testbitmaps::patternId);
  frame.setBackgroundBitmap(background);
  background->release();
  // The first call paints the one window whose area is pending; the second finds nothing left to
  // paint.
  EXPECT_EQ(display.paintAll(), 1);
  EXPECT_EQ(display.paintAll(), 0) << "painting empties the window's pending area";
  for (int32_t y = 0; y < 4; y++) {
    for (int32_t x = 0; x < 6; x++) EXPECT_EQ(display.pixel(x, y), testbitmaps::pattern(x, y).nativeValue());
  }
  // Only the top-left 6 by 4 pixels are checked against the pattern, and x 7 on row 0 must stay 0.
  EXPECT_EQ(display.pixel(7, 0), 0u) << "outside the background nothing is drawn";
}

// Paints its bounds black, the way an opaque control covers the background.
class BlackView : public View {
 public:
  explicit BlackView(Rect bounds) : View(bounds) {}
  void paint(Canvas* canvas) override {
    canvas->setBrushColor(ColorBlack);
    canvas->fillInterior({bounds.left - 1, bounds.top - 1, bounds.right, bounds.bottom});
  }
};

TEST(HeadlessFrameWindow, APartialPaintRestoresExactlyThatPartOfTheBackground) {
  headless::Display display(100, 80);
  Frame frame({0, 0, 40, 30}, display.window(), nullptr);
  Bitmap* background = new Bitmap(testbitmaps::patternId);
  frame.setBackgroundBitmap(background);
  background->release();
  auto* cover = new BlackView({0, 0, 6, 4});
  frame.appendView(cover);
  display.paintAll();
  // Detaching the cover does not repaint anything by itself, so the black stays until the display
  // invalidates part of the window.
  frame.detachView(cover, true);
  display.invalidate({2, 1, 4, 3});
  display.paintAll();
  for (int32_t y = 0; y < 4; y++) {
    for (int32_t x = 0; x < 6; x++) {
      // Only x 2 to 3 and y 1 to 2 lie inside the invalidated rectangle; every other checked pixel
      // keeps the cover's 0.
      bool restored = x >= 2 && x < 4 && y >= 1 && y < 3;
      EXPECT_EQ(display.pixel(x, y), restored ? testbitmaps::pattern(x, y).nativeValue() : 0u) << x << "," << y;
    }
  }
}

TEST(HeadlessFrameWindow, APressReachesTheViewOnceInWindowCoordinates) {
  headless::Display display(100, 80);
  Log log;
  Frame frame({0, 0, 40, 30}, display.window(), nullptr);
  frame.appendView(new RecordingView("A", {0, 0, 40, 30}, log));
  log.clear();
  EXPECT_TRUE(display.press({39, 29}));
  // Window coordinates run from 0 to 39 across, so x 40 lies past the child window and the press
  // is refused.
  EXPECT_FALSE(display.press({40, 29})) << "outside the child window";
  EXPECT_EQ(log, Log{"A:press 39,29"});
}

// A view that follows the pointer the way controls do: polling until the buttons are up and
// pumping idle between polls.
class DraggingView : public View {
 public:
  explicit DraggingView(Rect bounds) : View(bounds) {}
  void onMouseDown(Canvas* canvas, Point) override {
    // Keeps sampling until the left button is up. Pumping idle between polls gives the frame its
    // idle work, such as the first paint, during the drag.
    while (canvas->mouseButtons() & ButtonLeft) {
      Point where{};
      canvas->mousePosition(where);
      path.push_back(where.x);
      ownerFrame->pumpIdle();
    }
  }
  std::vector<int32_t> path;
};

TEST(HeadlessFrameWindow, AScriptedDragEndsWhenTheScriptReleasesTheButton) {
  headless::Display display(100, 80, {500, 400});
  GuiEditorBase editor(nullptr);
  editor.parentWindow = display.window();
  Frame frame({0, 0, 40, 30}, display.window(), &editor);
  auto* view = new DraggingView({0, 0, 40, 30});
  frame.appendView(view);
  // The display sits at 500,400 on the screen, so the scripted points 505, 507 and 509 are x 5, 7
  // and 9 in the window. The fourth step lifts the button and ends the loop, which gives three
  // recorded positions.
  display.scriptPointer({{{505, 405}, ButtonLeft}, {{507, 405}, ButtonLeft}, {{509, 406}, ButtonLeft}, {{509, 406}, 0}});
  uint32_t slept = display.totalSleptMillis();
  display.press({5, 5});
  EXPECT_EQ(view->path, (std::vector<int32_t>{5, 7, 9}));
  EXPECT_FALSE(frame.firstPaintPending) << "the pump delivered the window's first paint";
  EXPECT_GT(display.totalSleptMillis(), slept) << "early pumps slept";
}

}  // namespace
