/*
 * Drives the frame's registered OLE drop target by hand and checks both what it announces during a
 * drag and what the view under the pointer receives on a drop. Each fixture builds a frame holding
 * a view that takes drops and one that refuses them, and places the real cursor over the taker.
 * The test calls enter, then over, then drop or leave on a RegisteredDropTarget, in the order OLE
 * uses. DraggedData stands for the dragged object and reports the media and references still held
 * on it. Native object counts show that the target is freed with its frame or window and that
 * nothing piles up over many drags.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DropTakingView.h"
#include "platform/NativeObjectCount.h"
#include "platform/win32/testing/HostDragDrop.h"
#include "platform/win32/testing/HostWindow.h"
#include "toolkit/Frame.h"

namespace {

using Items = std::vector<std::string>;
using win32::DragOffer;
using win32::DraggedData;
using win32::DropEffectCopy;
using win32::DropEffectMove;
using win32::DropEffectNone;

// Key states passed with each drag step: the left button alone, or the left button with Control.
constexpr uint32_t dragging = win32::DragKeyLeftButton;
constexpr uint32_t draggingWithControl = win32::DragKeyLeftButton | win32::DragKeyControl;

// The first flag and string offer a text block, and the second flag and list offer file paths.
DragOffer text(std::string block) { return {true, std::move(block), false, {}}; }
DragOffer files(Items paths) { return {false, "", true, std::move(paths)}; }

// A 200 x 150 frame in a host window, with a view that takes drops over (10, 10, 60, 60) and one that
// refuses them over (100, 10, 150, 60), and the pointer resting over the first. The host window
// serves the whole suite: the windowing system takes its time to take a top-level window down.
class Win32Drop : public testing::Test {
 protected:
  static void SetUpTestSuite() { host = new win32::HostWindow(400, 300); }
  static void TearDownTestSuite() {
    delete host;
    host = nullptr;
  }

  // The two views go to the frame, and the fixture deletes only the frame.
  Win32Drop() : frame(new Frame({0, 0, 200, 150}, host->window(), nullptr)) {
    taker = new DropTakingView({10, 10, 60, 60});
    refuser = new DropTakingView({100, 10, 150, 60}, false);
    frame->appendView(taker);
    frame->appendView(refuser);
    // (20, 30) lies inside the taker's (10, 10, 60, 60), so by default every drop reaches it.
    pointAt({20, 30});
  }
  ~Win32Drop() override { delete frame; }

  void pointAt(Point inWindow) {
    // Turns a point in frame-window coordinates into a screen point by adding the window's screen
    // origin, since placeCursor works in screen coordinates.
    Rect window = platform::windowScreenRect(frame->window);
    win32::placeCursor({window.left + inWindow.x, window.top + inWindow.y});
  }

  // What OLE does for a drag that ends in a drop; the drop's effect.
  uint32_t dragAndDrop(DraggedData& data, uint32_t keys = dragging) {
    // Looks up the target registered on the frame's window, so each call goes through the same
    // object OLE would use.
    win32::RegisteredDropTarget target(frame->window);
    target.enter(data, keys);
    target.over(keys);
    return target.drop(data, keys);
  }

  static win32::HostWindow* host;
  Frame* frame;
  DropTakingView* taker;
  DropTakingView* refuser;
};

win32::HostWindow* Win32Drop::host = nullptr;

TEST_F(Win32Drop, TheTargetIsRegisteredWhileDropIsEnabled) {
  EXPECT_TRUE(win32::isDropTargetRegistered(frame->window));
  EXPECT_TRUE(win32::RegisteredDropTarget(frame->window).found());
  EXPECT_TRUE(frame->setDropEnabled(false));
  EXPECT_FALSE(win32::isDropTargetRegistered(frame->window));
  // Disabling an already disabled target still reports success.
  EXPECT_TRUE(frame->setDropEnabled(false));
  EXPECT_TRUE(frame->setDropEnabled(true));
  EXPECT_TRUE(win32::isDropTargetRegistered(frame->window));
}

TEST(Win32DropTarget, GoesWithTheFrameAndWithAWindowTheHostDestroys) {
  int32_t before = platform::liveNativeObjects();
  {
    win32::HostWindow host(100, 100);
    Frame frame({0, 0, 50, 50}, host.window(), nullptr);
    // A frame adds exactly two native objects.
    EXPECT_EQ(platform::liveNativeObjects(), before + 2) << "the window and its drop target";
  }
  EXPECT_EQ(platform::liveNativeObjects(), before);
  auto* host = new win32::HostWindow(100, 100);
  Frame frame({0, 0, 50, 50}, host->window(), nullptr);
  // Destroying the host window while the frame still exists must also free the target.
  delete host;
  EXPECT_EQ(platform::liveNativeObjects(), before);
}

TEST_F(Win32Drop, DraggingAnnouncesCopyForTextOrFilesWithOrWithoutControlAndNothingElse) {
  const struct {
    const char* name;
    DragOffer offer;
    uint32_t announced;
  } cases[] = {
      {"text", text("a"), DropEffectCopy},
      {"files", files({"C:\\a.wav"}), DropEffectCopy},
      {"both", {true, "a", true, {"C:\\a.wav"}}, DropEffectCopy},
      {"neither", {}, DropEffectNone},
  };
  // One target is reused for every case; leave ends each drag before the next enter.
  win32::RegisteredDropTarget target(frame->window);
  ASSERT_TRUE(target.found());
  for (const auto& c : cases) {
    DraggedData data(c.offer);
    EXPECT_EQ(target.enter(data, dragging), c.announced) << c.name;
    EXPECT_EQ(target.over(dragging), c.announced) << c.name;
    EXPECT_EQ(target.over(draggingWithControl), c.announced) << c.name << " with Control";
    // When the source allows only a move, the target answers None, since it only ever announces a
    // copy.
    EXPECT_EQ(target.over(dragging, DropEffectMove), DropEffectNone) << c.name << ": the program allows only a move";
    target.leave();
  }
  EXPECT_TRUE(taker->drops.empty());
}

TEST_F(Win32Drop, ADropHandsTheViewUnderThePointerItsKindItemsCountAndPosition) {
  const struct {
    const char* name;
    DragOffer offer;
    int32_t kind;
    int32_t count;
    Items items;
  } cases[] = {
      {"text", text(std::string("hello", 6)), DropKindText, 6, {"hello"}},
      {"text over files", {true, std::string("both", 5), true, {"C:\\a.wav"}}, DropKindText, 5, {"both"}},
      {"files", files({"C:\\a.wav", "C:\\My Music\\b c.aif", "D:\\d"}), DropKindFiles, 3,
       {"C:\\a.wav", "C:\\My Music\\b c.aif", "D:\\d"}},
      {"a block without its zero", text("abc"), DropKindText, 3, {"abc"}},
      {"a block longer than its text", text(std::string("ab\0\0\0", 5)), DropKindText, 5, {"ab"}},
  };
  for (const auto& c : cases) {
    taker->drops.clear();
    DraggedData data(c.offer);
    EXPECT_EQ(dragAndDrop(data), DropEffectCopy) << c.name;
    ASSERT_EQ(taker->drops.size(), 1u) << c.name;
    const DropTakingView::Drop& drop = taker->drops[0];
    EXPECT_EQ(drop.kind, c.kind) << c.name;
    EXPECT_EQ(drop.count, c.count) << c.name;
    EXPECT_EQ(drop.items, c.items) << c.name;
    // The position is in frame coordinates: the (20, 30) that pointAt placed.
    EXPECT_EQ(drop.where.x, 20) << c.name;
    EXPECT_EQ(drop.where.y, 30) << c.name;
    EXPECT_EQ(data.mediaHeld(), 0) << c.name << ": the medium went back to the data";
    EXPECT_EQ(data.referencesHeldByOthers(), 0) << c.name;
  }
}

TEST_F(Win32Drop, ADropNobodyTakesGivesBackNone) {
  DraggedData data(text(std::string("keep me", 8)));
  // (120, 30) is inside the refuser's (100, 10, 150, 60): it is offered the drop and records it,
  // but the effect is None.
  pointAt({120, 30});
  EXPECT_EQ(dragAndDrop(data), DropEffectNone) << "the view under the pointer refuses";
  EXPECT_EQ(refuser->drops.size(), 1u);
  // (80, 100) lies outside both views.
  pointAt({80, 100});
  EXPECT_EQ(dragAndDrop(data), DropEffectNone) << "no view under the pointer";
  pointAt({20, 30});
  View modal({0, 0, 5, 5});
  frame->assignModalView(&modal);
  EXPECT_EQ(dragAndDrop(data), DropEffectNone) << "a modal view is set";
  frame->assignModalView(nullptr);
  frame->moveFocusTo(refuser);
  // The focused view blocks the drop even with Control held.
  EXPECT_EQ(dragAndDrop(data, draggingWithControl), DropEffectNone) << "a view holds the focus";
  frame->moveFocusTo(nullptr);
  // text("") gives a zero-length block, which no view is offered.
  DraggedData empty(text(""));
  EXPECT_EQ(dragAndDrop(empty), DropEffectNone) << "an empty text block";
  DraggedData neither({});
  EXPECT_EQ(dragAndDrop(neither), DropEffectNone);
  EXPECT_TRUE(taker->drops.empty());
  EXPECT_EQ(data.mediaHeld() + empty.mediaHeld(), 0);
}

// Files in a folder of the test's own under the temporary folder, deleted afterwards.
class DroppedFilesOnDisk : public Win32Drop {
 protected:
  ~DroppedFilesOnDisk() override {
    // Deletes in reverse order of creation, so each shortcut goes before any file made earlier.
    for (auto it = made.rbegin(); it != made.rend(); ++it) win32::deleteFile(*it);
  }
  std::string file(const std::string& name, const std::string& contents = "x") {
    std::string path = win32::temporaryFolder() + name;
    EXPECT_TRUE(win32::writeFile(path, contents)) << path;
    made.push_back(path);
    return path;
  }
  std::string shortcut(const std::string& name, const std::string& target) {
    std::string path = win32::temporaryFolder() + name;
    EXPECT_TRUE(win32::makeShortcut(path, target)) << path;
    made.push_back(path);
    return path;
  }
  std::vector<std::string> made;
};

TEST_F(DroppedFilesOnDisk, ShortcutsArriveAsTheirTargetsShortPathsAndOtherFilesAsThemselves) {
  std::string plain = file("dravenhol plain.wav");
  std::string document = file("dravenhol drop target document.txt");
  std::string capitals = shortcut("DRAVENHOL SHORTCUT.LNK", document);
  std::string mixed = shortcut("dravenhol other shortcut.Lnk", plain);
  std::string notShortcut = file("dravenhol notes.lnk.txt");
  std::string broken = file("dravenhol broken.lnk", "not a shortcut");
  std::string target = win32::shortPath(document);
  ASSERT_NE(target, "");
  // If the document had no distinct short name, the expected item would equal the long path and
  // could not tell the two apart.
  ASSERT_NE(target, document) << "the long name has a short one";

  DraggedData data(files({plain, capitals, mixed, notShortcut, broken}));
  EXPECT_EQ(dragAndDrop(data), DropEffectCopy);
  ASSERT_EQ(taker->drops.size(), 1u);
  EXPECT_EQ(taker->drops[0].count, 5);
  // The upper-case .LNK and mixed-case .Lnk shortcuts arrive as their targets' short paths.
  // "notes.lnk.txt", whose last extension is not .lnk, and the .lnk file that holds no shortcut
  // both arrive as themselves.
  EXPECT_EQ(taker->drops[0].items, (Items{plain, target, win32::shortPath(plain), notShortcut, broken}));
}

TEST_F(DroppedFilesOnDisk, AThousandDragsLeaveNoObjectReferenceOrMediumBehind) {
  std::string document = file("dravenhol leak document.txt");
  DraggedData withShortcut(files({document, shortcut("dravenhol leak.lnk", document)}));
  DraggedData someText(text(std::string("leak", 5)));
  win32::RegisteredDropTarget target(frame->window);
  // Both kinds are dropped once before the counts are taken, so the baseline includes whatever
  // those first drops leave in place.
  dragAndDrop(withShortcut);
  dragAndDrop(someText);
  int32_t objectsBefore = platform::liveNativeObjects();
  int32_t referencesBefore = target.referencesHeldByOthers();
  for (int32_t i = 0; i < 1000; i++) {
    DraggedData& data = i % 2 ? withShortcut : someText;
    target.enter(data, dragging);
    target.over(draggingWithControl);
    // i % 10 == 0 holds for 100 of the 1000 turns, so 900 turns drop. With the 2 earlier drops the
    // taker holds 902.
    if (i % 10 == 0) {
      target.leave();
    } else {
      target.drop(data, dragging);
    }
  }
  EXPECT_EQ(platform::liveNativeObjects(), objectsBefore);
  EXPECT_EQ(target.referencesHeldByOthers(), referencesBefore);
  EXPECT_EQ(withShortcut.referencesHeldByOthers() + someText.referencesHeldByOthers(), 0);
  EXPECT_EQ(withShortcut.mediaHeld() + someText.mediaHeld(), 0);
  EXPECT_EQ(taker->drops.size(), 2u + 900u);
}

// The drop lands where OLE says the pointer let go, not where the cursor happens to be when the
// window hears of it.
TEST_F(Win32Drop, ADropLandsWhereOleReportsIt) {
  // The cursor sits over no view, so a correct result proves the position came from the point
  // given to dropAt.
  pointAt({80, 100});
  DraggedData data(text(std::string("here", 5)));
  Rect window = platform::windowScreenRect(frame->window);
  win32::RegisteredDropTarget target(frame->window);
  target.enter(data, dragging);
  // window.left + 20, window.top + 30 on screen is (20, 30) in the frame, inside the taker.
  EXPECT_EQ(target.dropAt(data, {window.left + 20, window.top + 30}, dragging), DropEffectCopy);
  ASSERT_EQ(taker->drops.size(), 1u);
  EXPECT_EQ(taker->drops[0].where.x, 20);
  EXPECT_EQ(taker->drops[0].where.y, 30);
}

TEST_F(Win32Drop, ARealDragWithThePointerEndsInACopy) {
  DraggedData data(text(std::string("dragged", 8)));
  Rect window = platform::windowScreenRect(frame->window);
  // The pointer starts at (300, 200) relative to the frame window, outside the 200 x 150 frame,
  // and lets go at (40, 50) over the taker.
  win32::DragOutcome outcome =
      win32::dragWithPointer(data, {window.left + 300, window.top + 200}, {window.left + 40, window.top + 50});
  // The test is skipped when the drag never started, so the checks below run only for a real drag.
  if (!outcome.started) GTEST_SKIP() << "this windowing system did not report the pressed button";
  EXPECT_TRUE(outcome.dropped);
  EXPECT_EQ(outcome.effect, DropEffectCopy);
  ASSERT_EQ(taker->drops.size(), 1u);
  EXPECT_EQ(taker->drops[0].items, Items{"dragged"});
  EXPECT_EQ(taker->drops[0].where.x, 40);
  EXPECT_EQ(taker->drops[0].where.y, 50);
}

}  // namespace
