/*
 * Drives Frame windows on a headless display to check what a host would see. It covers the frame's
 * child window and title, pixels painted from the background bitmap, and presses delivered in
 * window coordinates. It also covers drags scripted as screen positions with button states. The
 * drag tests share DragScene: a display with a screen origin, one frame and one holding view, plus
 * a count of host idle calls. Each test sets the pointer before press, which starts any hold and
 * plays the script.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "toolkit/native/RecordingView.h"
#include "toolkit/TestBitmaps.h"
#include "platform/scripted/ScriptedDisplay.h"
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
  // The test drops its own reference at once; the pixel checks below rely on the frame keeping the
  // bitmap.
  background->release();
  EXPECT_EQ(display.paintAll(), 1);
  EXPECT_EQ(display.paintAll(), 0) << "painting empties the window's pending area";
  for (int32_t y = 0; y < 4; y++) {
    for (int32_t x = 0; x < 6; x++) EXPECT_EQ(display.pixel(x, y), testbitmaps::pattern(x, y).nativeValue());
  }
  // The loops cover the 6 by 4 pattern; column 7 lies past its right edge, so it stays 0.
  EXPECT_EQ(display.pixel(7, 0), 0u) << "outside the background nothing is drawn";
}

// Paints its bounds black, the way an opaque control covers the background.
class BlackView : public View {
 public:
  explicit BlackView(Rect bounds) : View(bounds) {}
  void paint(Canvas* canvas) override {
    canvas->setBrushColor(ColorBlack);
    // fillInterior leaves out the rectangle's edges, so starting one pixel early fills exactly x 0
    // to 5 and y 0 to 3 for bounds {0,0,6,4}.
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
  // Detaching leaves the black pixels on the display until that area is painted again.
  frame.detachView(cover, true);
  // Only x 2 to 3 and y 1 to 2 come back, so this area leaves out its right and bottom edges,
  // unlike Rect::contains.
  display.invalidate({2, 1, 4, 3});
  display.paintAll();
  for (int32_t y = 0; y < 4; y++) {
    for (int32_t x = 0; x < 6; x++) {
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
  // Appending may log the view; clearing keeps the check to the presses alone.
  log.clear();
  // (39,29) is the last pixel inside the 40 by 30 window; press returns whether the point fell
  // inside the child window.
  EXPECT_TRUE(display.press({39, 29}));
  EXPECT_FALSE(display.press({40, 29})) << "outside the child window";
  EXPECT_EQ(log, Log{"A:press 39,29"});
}

// A view that follows a drag the way controls do: it takes the pointer during the press (or not),
// then hears what the pointer does, in window coordinates.
class DraggingView : public View {
 public:
  DraggingView(Rect bounds, bool holds) : View(bounds), holds(holds) {}
  void onMouseDown(Canvas*, Point where) override {
    heard.push_back("press " + at(where));
    // Capturing during the press makes this view the holder, so later moves and the release reach
    // it even outside its bounds.
    if (holds) ownerFrame->capturePointer(this);
  }
  void onMouseMoved(Canvas*, Point where, int32_t state) override {
    heard.push_back("move " + at(where) + ((state & KeyShift) ? " shift" : ""));
  }
  void onMouseUp(Canvas*, Point where, int32_t) override { heard.push_back("up " + at(where)); }
  void onMouseCaptureLost() override { heard.push_back("lost"); }

  bool holds;
  Log heard;

 private:
  static std::string at(Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
};

// A frame covered by one dragging view, on a display that counts the host's idle calls.
struct DragScene {
  // Members initialise in declaration order, so display exists before the frame uses its window,
  // and view is set before the body appends it.
  DragScene() : frame(new Frame({0, 0, 40, 30}, display.window(), nullptr)) {
    frame->appendView(view);
    display.setHostIdle([this] { idles++; });
  }
  // Only the frame is deleted here; the view is left to the frame that holds it.
  ~DragScene() { delete frame; }

  // Display origin (500, 400): the frame's window pixel (x, y) is screen pixel (500 + x, 400 + y).
  headless::Display display{100, 80, {500, 400}};
  Frame* frame;
  // Holds the pointer unless a test turns holds off before pressing.
  DraggingView* view = new DraggingView({0, 0, 40, 30}, true);
  int32_t idles = 0;
};

class HeadlessDrag : public testing::Test, protected DragScene {};

TEST_F(HeadlessDrag, TheScriptReachesTheHolderStepByStepEvenOutsideTheWindowWithTheHostsIdleBetween) {
  // Each step is a screen position and button state. With origin (500,400), (450,390) becomes
  // window (-50,-10), and the last two steps have no button down.
  display.scriptPointer({{{505, 405}, ButtonLeft},
                         {{507, 405}, ButtonLeft},
                         {{450, 390}, ButtonLeft | KeyShift},
                         {{509, 406}, 0},
                         {{520, 420}, 0}});
  display.press({5, 5});
  // The step at (520,420) is never heard, because the release at (509,406) ended the hold.
  EXPECT_EQ(view->heard, (Log{"press 5,5", "move 7,5", "move -50,-10 shift", "up 9,6"}))
      << "after the release the pointer is nobody's";
  EXPECT_EQ(idles, 5) << "after the press and after each step";
  EXPECT_EQ(display.pointerHolder(), nullptr);
  EXPECT_EQ(frame->pointerHolder(), nullptr);
}

TEST_F(HeadlessDrag, AViewThatTakesNoHoldHearsOnlyThePress) {
  view->holds = false;
  // Without a hold, the scripted moves and the release never reach the view.
  display.scriptPointer({{{505, 405}, ButtonLeft}, {{507, 405}, ButtonLeft}, {{507, 405}, 0}});
  display.press({5, 5});
  EXPECT_EQ(view->heard, Log{"press 5,5"});
}

TEST_F(HeadlessDrag, ABareClickIsAPressAndAReleaseWhereThePointerIs) {
  display.placePointer({510, 410}, ButtonLeft);
  display.press({10, 10});
  // While the left button stays down, the display reports the frame's window as the holder.
  EXPECT_EQ(display.pointerHolder(), frame->window);
  // Placing the pointer with no button down ends the hold with a release at that spot.
  display.placePointer({510, 410}, 0);
  EXPECT_EQ(view->heard, (Log{"press 10,10", "up 10,10"}));
}

TEST_F(HeadlessDrag, APressDuringAHoldReachesNobody) {
  display.placePointer({505, 405}, ButtonLeft);
  display.press({5, 5});
  // A second button pressed mid-hold starts nothing new; this placement and the next reach the
  // holder only as moves.
  display.placePointer({506, 405}, ButtonLeft | ButtonRight);
  display.press({6, 5});
  display.placePointer({506, 405}, ButtonLeft);
  EXPECT_EQ(view->heard, (Log{"press 5,5", "move 6,5", "move 6,5"})) << "another button going up is a move";
}

// However a hold ends without a release, the holder hears it once and the pointer is free again.
TEST_F(HeadlessDrag, AHoldEndsOnceWhenTheViewOrTheFrameOrTheWindowGoes) {
  struct Case {
    const char* name;
    std::function<void(DragScene&)> end;
  };
  // Each case ends the hold in its own way, in a fresh DragScene.
  const Case cases[] = {
      {"view detached", [](DragScene& t) { t.frame->detachView(t.view, false); }},
      {"all views detached", [](DragScene& t) { t.frame->detachAllViews(false); }},
      {"frame destroyed", [](DragScene& t) {
         // The extra reference keeps the view alive once its frame is deleted, so its log can
         // still be read.
         t.view->retain();
         delete t.frame;
         t.frame = nullptr;
       }},
      {"host destroyed the window", [](DragScene& t) { t.display.destroyWindows(); }},
      {"another window took the pointer", [](DragScene& t) {
         Frame other({0, 0, 10, 10}, t.display.window(), nullptr);
         // Capturing for another window takes the pointer from the frame during the hold.
         platform::capturePointer(other.window);
       }},
  };
  for (const Case& c : cases) {
    DragScene t;
    t.display.placePointer({505, 405}, ButtonLeft);
    t.display.press({5, 5});
    c.end(t);
    // This release comes after the hold has ended, so it must not reach the view.
    t.display.placePointer({507, 405}, 0);
    EXPECT_EQ(t.view->heard, (Log{"press 5,5", "lost"})) << c.name;
    EXPECT_EQ(t.display.pointerHolder(), nullptr) << c.name;
    // When the frame is gone or no longer holds the view, the test has the last reference and
    // releases it.
    if (t.frame == nullptr || !t.frame->holdsView(t.view)) t.view->release();
  }
}

}  // namespace
