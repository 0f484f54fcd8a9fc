/*
 * These tests check Frame on a headless display, using recording views that log each call they
 * receive. A press goes to the topmost enabled view that contains it, unless a modal view holds
 * the frame. A press ends any focus before it is dispatched. Idle refresh paints only after the
 * first window paint and stops once the window is gone. The tests also cover the growable view
 * list, retain counts on detach, the balance of begin and end edit gestures passed to the owner,
 * wheel and drop routing, cursor kinds, and frames made without a parent window.
 */
#include <gtest/gtest.h>

#include "RecordingView.h"
#include "TestBitmaps.h"
#include "hosting/EditLog.h"
#include "platform/NativeObjectCount.h"
#include "platform/scripted/ScriptedDisplay.h"
#include "toolkit/Bitmap.h"
#include "toolkit/Canvas.h"

namespace {

using Log = std::vector<std::string>;

// A frame on an in-memory display, with views A (0,0,100,100) and B (50,50,150,150) in that order.
class FrameFixture : public testing::Test {
 protected:
  // B is appended after A, so B is the topmost view where the two overlap. The log is cleared
  // after setup so entries made while the views were attached do not count.
  FrameFixture() : display(200, 200), frame(new Frame({0, 0, 200, 200}, display.window(), nullptr)) {
    a = new RecordingView("A", {0, 0, 100, 100}, log);
    b = new RecordingView("B", {50, 50, 150, 150}, log);
    frame->appendView(a);
    frame->appendView(b);
    log.clear();
  }
  ~FrameFixture() override { delete frame; }

  // The press is sent straight to the frame with no canvas, bypassing the display's pointer
  // script.
  Log pressAt(Point where) {
    log.clear();
    frame->onMouseDown(nullptr, where);
    return log;
  }

  Log log;
  headless::Display display;
  Frame* frame;
  RecordingView* a;
  RecordingView* b;
};

TEST_F(FrameFixture, APressGoesToTheTopmostEnabledViewContainingIt) {
  EXPECT_EQ(pressAt({75, 75}), Log{"B:press 75,75"});
  // The point (150, 150) is B's corner and counts as inside, while (151, 151) is outside every
  // view.
  EXPECT_EQ(pressAt({150, 150}), Log{"B:press 150,150"});
  EXPECT_EQ(pressAt({151, 151}), Log{});
  b->enableMouse(false);
  EXPECT_EQ(pressAt({75, 75}), Log{"A:press 75,75"});
}

TEST_F(FrameFixture, AModalViewTakesOnlyThePressesInsideItAndRefusesASecondModal) {
  Log modalLog;
  RecordingView modal("M", {0, 0, 20, 20}, modalLog);
  RecordingView other("N", {0, 0, 20, 20}, modalLog);
  // A modal view can be set only while none is: the first assignment returns 1, and a second one
  // is refused with 0 and never attached.
  EXPECT_EQ(frame->assignModalView(&modal), 1);
  EXPECT_EQ(frame->assignModalView(&other), 0);
  // The press at (75, 75) is outside the modal view's (0, 0, 20, 20) and reaches nobody; the press
  // at (10, 10) reaches only the modal view.
  frame->onMouseDown(nullptr, {75, 75});
  frame->onMouseDown(nullptr, {10, 10});
  EXPECT_EQ(log, Log{});
  EXPECT_EQ(modalLog, (Log{"M:attached", "M:press 10,10"}));
  EXPECT_EQ(frame->assignModalView(nullptr), 1);
  EXPECT_EQ(modalLog.back(), "M:detached");
  EXPECT_EQ(frame->modalView(), nullptr);
}

TEST_F(FrameFixture, APressFirstEndsTheFocusThenDispatchesTheSameClick) {
  frame->moveFocusTo(a);
  // A hears that it lost the focus while it is still the focus view, and then B receives the same
  // press at (75, 75).
  EXPECT_EQ(pressAt({75, 75}), (Log{"A:focusLost while focus", "B:press 75,75"}));
  EXPECT_EQ(frame->focusView(), nullptr);
}

TEST_F(FrameFixture, MovingTheFocusNamesTheNewViewBeforeTheOldOneHearsOfIt) {
  frame->moveFocusTo(a);
  frame->moveFocusTo(b);
  // The message text shows that when A is told, the frame already names B as its focus view.
  EXPECT_EQ(log, Log{"A:focusLost after focus moved"});
  log.clear();
  frame->moveFocusTo(b);
  EXPECT_EQ(log, Log{"B:focusLost while focus"}) << "moving to the focus view itself still tells it";
}

TEST_F(FrameFixture, IdleRefreshWaitsForTheFirstPaintAndStopsWhenTheWindowIsGone) {
  // No window paint has happened yet, so the refresh draws nothing even though A is marked for
  // redraw.
  a->markForRedraw(true);
  frame->idleRefresh();
  EXPECT_EQ(log, Log{});
  display.paintAll();
  log.clear();
  a->markForRedraw(true);
  frame->idleRefresh();
  EXPECT_EQ(log, Log{"A:paint"});
  a->markForRedraw(true);
  // Once the host destroys the windows, the frame drops its parent window, and a later refresh
  // leaves the log at the earlier single paint.
  display.destroyWindows();
  EXPECT_FALSE(frame->windowAlive);
  EXPECT_EQ(frame->parentWindow, nullptr);
  frame->idleRefresh();
  EXPECT_EQ(log, Log{"A:paint"});
}

TEST_F(FrameFixture, ADirtyFrameRepaintsEverythingAndAModalViewTakesTheWholeRefresh) {
  display.paintAll();
  log.clear();
  // Marking the frame itself dirty repaints every view in list order and clears the frame's own
  // redraw flag.
  frame->markForRedraw(true);
  frame->idleRefresh();
  EXPECT_EQ(log, (Log{"A:paint", "B:paint"}));
  EXPECT_FALSE(frame->needsRedraw());
  log.clear();
  Log modalLog;
  struct DirtyModal : RecordingView {
    using RecordingView::RecordingView;
    bool needsRedraw() override { return true; }
  } modal("M", {0, 0, 10, 10}, modalLog);
  // While a modal view is set, it alone is painted in the idle refresh, and A's pending redraw is
  // not served.
  frame->assignModalView(&modal);
  a->markForRedraw(true);
  frame->idleRefresh();
  EXPECT_EQ(log, Log{});
  EXPECT_EQ(modalLog.back(), "M:paint");
  frame->assignModalView(nullptr);
}

TEST_F(FrameFixture, APartialPaintReachesOnlyTheViewsItOverlaps) {
  display.paintAll();
  log.clear();
  // The invalidated rectangle lies inside B (50 to 150) but outside A (0 to 100), so only B is
  // painted. That paint also clears the first-paint wait.
  display.invalidate({120, 120, 130, 130});
  display.paintAll();
  EXPECT_EQ(log, Log{"B:paint"});
  EXPECT_FALSE(frame->firstPaintPending);
}

TEST_F(FrameFixture, RepaintOfOneHeldViewPaintsOnlyIt) {
  frame->repaint(b);
  EXPECT_EQ(log, Log{"B:paint"});
  log.clear();
  View stranger({0, 0, 1, 1});
  // A view the frame does not hold cannot be painted alone, so the whole frame is repainted
  // instead.
  frame->repaint(&stranger);
  EXPECT_EQ(log, (Log{"A:paint", "B:paint"}));
}

TEST_F(FrameFixture, TheListGrowsByTenAndViewAtRefusesOutOfRange) {
  Log ignored;
  // Two views from setup plus nine more make eleven. That exceeds a capacity of ten, so the list
  // grows to twenty. Valid indices run from 0 to 10.
  for (int32_t i = 0; i < 9; i++) frame->appendView(new RecordingView("X", {0, 0, 1, 1}, ignored));
  EXPECT_EQ(frame->viewCapacity, 20) << "the eleventh view grew the list";
  EXPECT_EQ(frame->viewCount(), 11);
  EXPECT_EQ(frame->viewAt(0), a);
  EXPECT_NE(frame->viewAt(10), nullptr);
  EXPECT_EQ(frame->viewAt(11), nullptr);
  EXPECT_EQ(frame->viewAt(-1), nullptr);
  // The nine extra views are released here because the test created them.
  frame->detachAllViews(true);
}

TEST_F(FrameFixture, DetachReleasesOnlyWhenAsked) {
  // The extra retain brings the count to 2. Detaching without release leaves it at 2; detaching
  // with release brings it back to 1. The final release then destroys the view.
  a->retain();
  EXPECT_TRUE(frame->detachView(a, false));
  EXPECT_EQ(a->retainCount(), 2);
  EXPECT_FALSE(frame->holdsView(a));
  EXPECT_EQ(frame->viewAt(0), b);
  EXPECT_TRUE(frame->detachView(a, false)) << "detaching a view not held is a harmless success";
  frame->appendView(a);
  frame->detachView(a, true);
  EXPECT_EQ(a->retainCount(), 1);
  a->release();
  EXPECT_EQ(log.back(), "A:destroyed");
}

// The focus view hears only that it was detached: losing the focus with the frame is not the user
// moving it, so nothing it was editing is stored.
TEST_F(FrameFixture, DestroyingTheFrameDetachesAndReleasesEveryViewAndTheBackground) {
  int32_t before = platform::liveNativeObjects();
  Bitmap* background = new Bitmap(testbitmaps::patternId);
  frame->setBackgroundBitmap(background);
  // The same bitmap is set twice, and the test then drops its own reference. Deleting the frame
  // below must still free the background along with the window.
  frame->setBackgroundBitmap(background);
  background->release();
  frame->moveFocusTo(b);
  delete frame;
  frame = nullptr;
  EXPECT_EQ(log, (Log{"A:detached", "A:destroyed", "B:detached", "B:destroyed"}));
  EXPECT_LT(platform::liveNativeObjects(), before) << "the frame's window and background went too";
}

// The editor's part: the edit gestures the frame passes on.
class GestureLog : public FrameOwner {
 public:
  // The owner reports a fixed tick count and knob mode 0 and logs every gesture it receives.
  uint32_t currentTicks() override { return 0; }
  int32_t knobMode() override { return 0; }
  void beginParameterEdit(int32_t index) override { log.push_back(edit_log::begin(index)); }
  void endParameterEdit(int32_t index) override { log.push_back(edit_log::end(index)); }
  Log log;
};

// However a view's drag was cut short (the host closed the editor in the middle of it), the host's
// gestures balance: the frame passes on only the end of an edit it began, once, and its destruction
// ends those still open.
TEST(FrameEdits, OnlyWhatBeganEndsAndTheFramesDestructionEndsWhatIsStillOpen) {
  headless::Display display(10, 10);
  GestureLog owner;
  auto* frame = new Frame({0, 0, 10, 10}, display.window(), &owner);
  // Trace: end 3 was never begun and is not passed on. Begin 4 and begin 5 pass. The first end 4
  // passes and the second is dropped. Deleting the frame ends 5, which is still open.
  frame->endParameterEdit(3);
  frame->beginParameterEdit(4);
  frame->beginParameterEdit(5);
  frame->endParameterEdit(4);
  frame->endParameterEdit(4);
  delete frame;
  EXPECT_EQ(owner.log, (Log{"begin 4", "begin 5", "end 4", "end 5"}));
}

TEST_F(FrameFixture, TheWheelGoesToTheViewUnderThePointerAtItsWindowPosition) {
  // The wheel point passed to the frame is ignored. The view is chosen from the display's pointer
  // position (60, 70), which lies inside B.
  display.placePointer({60, 70});
  EXPECT_TRUE(frame->onWheelTurn(nullptr, {0, 0}, 1.0f));
  EXPECT_EQ(log, Log{"B:wheel 60,70"});
  b->enableMouse(false);
  frame->moveFocusTo(a);
  log.clear();
  frame->onWheelTurn(nullptr, {0, 0}, 1.0f);
  EXPECT_EQ(log, Log{"B:wheel 60,70"}) << "focus and mouse enabling play no part";
  display.placePointer({190, 190});
  // No view lies under (190, 190), so the turn is reported as unused.
  EXPECT_FALSE(frame->onWheelTurn(nullptr, {0, 0}, 1.0f));
  frame->moveFocusTo(nullptr);
}

TEST_F(FrameFixture, DropsGoToTheTopmostTakerAndAreRefusedWhileFocusOrModalIsSet) {
  b->takesDrops = false;
  // B is asked first because it is topmost and refuses, so the drop falls through to A, which
  // takes it.
  EXPECT_TRUE(frame->onDropItems(nullptr, 1, 1, {75, 75}));
  EXPECT_EQ(log, (Log{"B:drop", "A:drop"}));
  a->takesDrops = false;
  EXPECT_FALSE(frame->onDropItems(nullptr, 1, 1, {75, 75}));
  a->takesDrops = true;
  frame->moveFocusTo(a);
  log.clear();
  EXPECT_FALSE(frame->onDropItems(nullptr, 1, 1, {75, 75}));
  frame->moveFocusTo(nullptr);
  View modal({0, 0, 1, 1});
  frame->assignModalView(&modal);
  // The drops refused while focus or modal is set never reach a view. The only log entry is A
  // losing the focus when it is cleared.
  EXPECT_FALSE(frame->onDropItems(nullptr, 1, 1, {75, 75}));
  frame->assignModalView(nullptr);
  EXPECT_EQ(log, (Log{"A:focusLost after focus moved"}));
}

TEST_F(FrameFixture, PointerKindsOutsideTheTableChangeNothingAndDestructionRestoresTheFirst) {
  platform::NativeCursor first = display.shownCursor();
  // Kind 9 is outside the cursor table, so the shown cursor does not change. PointerMove shows the
  // matching system cursor.
  frame->setPointer(9);
  EXPECT_EQ(display.shownCursor(), first);
  frame->setPointer(PointerMove);
  EXPECT_EQ(display.shownCursor(), display.systemCursor(PointerMove));
  // Deleting the frame puts back the cursor that was shown before the frame changed it.
  delete frame;
  frame = nullptr;
  EXPECT_EQ(display.shownCursor(), first);
}

TEST(FrameWithoutParent, HasNoWindowAndDrawsNothing) {
  int32_t before = platform::liveNativeObjects();
  // A frame built without a parent window creates no native objects. Making a child window under a
  // null parent fails, and a repaint does nothing.
  Frame frame({0, 0, 10, 10}, nullptr, nullptr);
  EXPECT_EQ(frame.window, nullptr);
  EXPECT_FALSE(frame.createChildWindow(nullptr));
  frame.repaint(nullptr);
  EXPECT_EQ(platform::liveNativeObjects(), before);
  // With no owner, the tick count is 0 and there is no owner editor.
  EXPECT_EQ(frame.tickCount(), 0u);
  EXPECT_EQ(frame.ownerEditor(), nullptr);
}

TEST(FrameWithoutParent, MakesItsWindowUnderTheParentItIsGivenLater) {
  headless::Display display(20, 20);
  Frame frame({0, 0, 10, 10}, nullptr, nullptr);
  // A parent given after construction is enough: the frame's window becomes the display's only
  // child.
  EXPECT_TRUE(frame.createChildWindow(display.window()));
  ASSERT_EQ(display.children().size(), 1u);
  EXPECT_EQ(display.children()[0], frame.window);
}

}  // namespace
