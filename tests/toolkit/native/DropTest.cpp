/*
 * These tests check drag-and-drop through the scripted display into a frame's views. The display
 * delivers a drop in window coordinates, moves the pointer to the release point in screen
 * coordinates, and reports whether any view took the drop. The frame picks the topmost view under
 * the point that accepts. It refuses every drop while a modal or focus view is set. The frame's
 * window accepts drops only while drop is enabled and the window exists. Drops go only to the
 * topmost window under the pointer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DropTakingView.h"
#include "platform/scripted/ScriptedDisplay.h"
#include "toolkit/Frame.h"

namespace {

using Items = std::vector<std::string>;

// A 200 x 150 frame on a larger display placed away from the screen's corner, with a view that takes
// drops over (10, 10, 60, 60) and one that refuses them over (100, 10, 150, 60).
class HeadlessDrop : public testing::Test {
 protected:
  // The display's screen origin is (500, 300). The frame covers only its top-left 200 × 150, so
  // drops at x beyond 200 miss the frame's window.
  HeadlessDrop() : display(300, 200, {500, 300}), frame(new Frame({0, 0, 200, 150}, display.window(), nullptr)) {
    taker = new DropTakingView({10, 10, 60, 60});
    refuser = new DropTakingView({100, 10, 150, 60}, false);
    frame->appendView(taker);
    frame->appendView(refuser);
  }
  ~HeadlessDrop() override { delete frame; }

  headless::Display display;
  Frame* frame;
  DropTakingView* taker;
  DropTakingView* refuser;
};

TEST_F(HeadlessDrop, FilesReachTheViewUnderThePointerWithTheirCountAndTheDropPosition) {
  // The paths include a space and a bare name; each arrives as one item, unchanged and in order.
  EXPECT_TRUE(display.dropFiles({20, 30}, {"/tmp/a.wav", "/home/me/b c.txt", "d"}));
  ASSERT_EQ(taker->drops.size(), 1u);
  const DropTakingView::Drop& drop = taker->drops[0];
  EXPECT_EQ(drop.kind, DropKindFiles);
  EXPECT_EQ(drop.count, 3);
  EXPECT_EQ(drop.items, (Items{"/tmp/a.wav", "/home/me/b c.txt", "d"}));
  EXPECT_EQ(drop.where.x, 20);
  EXPECT_EQ(drop.where.y, 30);
  // The screen position is the window point plus the display's origin: 500 + 20 = 520 and 300 + 30
  // = 330.
  EXPECT_EQ(display.cursorPosition().x, 520) << "the pointer moved to where the drop let go, in screen pixels";
  EXPECT_EQ(display.cursorPosition().y, 330);
}

TEST_F(HeadlessDrop, TextArrivesAsOneItemCountedWithItsTerminatingZero) {
  const struct {
    std::string text;
    int32_t count;
  } cases[] = {{"hello", 6}, {"", 1}, {"two\nlines", 10}};
  for (const auto& c : cases) {
    taker->drops.clear();
    EXPECT_TRUE(display.dropText({60, 60}, c.text)) << c.text;
    ASSERT_EQ(taker->drops.size(), 1u);
    EXPECT_EQ(taker->drops[0].kind, DropKindText);
    EXPECT_EQ(taker->drops[0].count, c.count);
    EXPECT_EQ(taker->drops[0].items, Items{c.text});
    EXPECT_EQ(taker->drops[0].where.x, 60) << "the view's edges count as inside";
  }
}

TEST_F(HeadlessDrop, ADropNobodyTakesIsReportedAsNotTaken) {
  // The refusing view was asked, which recorded the drop, but it did not take it, so the display
  // reports the drop as not taken.
  EXPECT_FALSE(display.dropText({120, 30}, "x")) << "the view under the pointer refuses";
  EXPECT_EQ(refuser->drops.size(), 1u);
  EXPECT_FALSE(display.dropText({80, 100}, "x")) << "no view under the pointer";
  EXPECT_FALSE(display.dropText({250, 30}, "x")) << "outside the frame's window";
  EXPECT_FALSE(display.dropFiles({20, 30}, {})) << "an empty list offers nothing";
  EXPECT_TRUE(taker->drops.empty());
}

// The modal and focus states are set and cleared in turn. Neither drop reaches the taker. Once
// both are clear, the same kind of drop succeeds.
TEST_F(HeadlessDrop, TheFrameRefusesWhileAModalOrAFocusViewIsSet) {
  View modal({0, 0, 5, 5});
  frame->assignModalView(&modal);
  EXPECT_FALSE(display.dropFiles({20, 30}, {"a"}));
  frame->assignModalView(nullptr);
  frame->moveFocusTo(refuser);
  EXPECT_FALSE(display.dropText({20, 30}, "b"));
  frame->moveFocusTo(nullptr);
  EXPECT_TRUE(taker->drops.empty());
  EXPECT_TRUE(display.dropText({20, 30}, "c"));
}

// Only the first 1023 characters of the 1500-character path arrive.
TEST_F(HeadlessDrop, APathLongerThanItsBlockIsCutTo1023Characters) {
  std::string longPath(1500, 'p');
  EXPECT_TRUE(display.dropFiles({20, 30}, {longPath}));
  ASSERT_EQ(taker->drops.size(), 1u);
  EXPECT_EQ(taker->drops[0].items[0], longPath.substr(0, 1023));
}

// Disabling drop turns off acceptance at the display level and returns true even when drop is
// already off. After the host destroys the window, drops fail and the window no longer accepts
// them.
TEST_F(HeadlessDrop, TheWindowTakesDropsOnlyWhileDropIsEnabledAndItIsAlive) {
  platform::NativeWindow window = frame->window;
  EXPECT_TRUE(frame->dropEnabled);
  EXPECT_TRUE(display.acceptsDrops(window)) << "the frame enables drop when it makes its window";
  EXPECT_TRUE(frame->setDropEnabled(false));
  EXPECT_FALSE(display.acceptsDrops(window));
  EXPECT_FALSE(display.dropText({20, 30}, "x"));
  EXPECT_TRUE(frame->setDropEnabled(false)) << "disabling twice is harmless";
  EXPECT_TRUE(frame->setDropEnabled(true));
  EXPECT_TRUE(display.dropText({20, 30}, "x"));
  display.destroyWindows();
  EXPECT_FALSE(display.dropText({20, 30}, "x")) << "the host destroyed the window";
  EXPECT_FALSE(display.acceptsDrops(window));
}

TEST_F(HeadlessDrop, ADestroyedFrameLeavesNoWindowThatTakesDrops) {
  // Deleting the frame removes its child window from the display. Setting the pointer to null
  // keeps the fixture's destructor from deleting it a second time.
  delete frame;
  frame = nullptr;
  EXPECT_TRUE(display.children().empty());
  EXPECT_FALSE(display.dropText({20, 30}, "x"));
}

// Without a parent there is no window to register, so enabling fails and leaves the flag off,
// while disabling reports success.
TEST(DropWithoutWindow, CannotBeEnabledAndDisablingIsHarmless) {
  Frame frame({0, 0, 10, 10}, nullptr, nullptr);
  EXPECT_FALSE(frame.setDropEnabled(true));
  EXPECT_FALSE(frame.dropEnabled);
  EXPECT_TRUE(frame.setDropEnabled(false));
}

// The upper frame is created second and covers the lower frame's top-left quarter. A drop at (10,
// 10) reaches only the upper frame, and (70, 70) lies only in the lower one. Once the upper window
// stops taking drops, the point under it does not fall through to the lower window.
TEST(DropOnTwoEditors, GoesToTheTopmostWindowUnderThePointerOnly) {
  headless::Display display(100, 100);
  Frame lower({0, 0, 100, 100}, display.window(), nullptr);
  Frame upper({0, 0, 50, 50}, display.window(), nullptr);
  auto* lowerView = new DropTakingView({0, 0, 100, 100});
  auto* upperView = new DropTakingView({0, 0, 50, 50});
  lower.appendView(lowerView);
  upper.appendView(upperView);
  EXPECT_TRUE(display.dropText({10, 10}, "up"));
  EXPECT_TRUE(display.dropText({70, 70}, "down"));
  upper.setDropEnabled(false);
  EXPECT_FALSE(display.dropText({10, 10}, "none")) << "a window that takes no drops does not pass them on";
  ASSERT_EQ(upperView->drops.size(), 1u);
  ASSERT_EQ(lowerView->drops.size(), 1u);
  EXPECT_EQ(upperView->drops[0].items[0], "up");
  EXPECT_EQ(lowerView->drops[0].items[0], "down");
}

}  // namespace
