/*
 * Checks the native child window that a Frame creates inside a host window: its class, title,
 * parent and placement; the class shared by frames; and the messages that reach the frame.
 * Synthetic messages carry a position word pair, with x in the low word and y in the high word.
 * CountingFrame and HoldingView log what arrives, so the tests can compare paints, presses, moves
 * and pointer capture with what was sent. The last test checks the frame's state once the host
 * destroys the window.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "editor/PanelLayout.h"
#include "platform/InputFlags.h"
#include "platform/win32/testing/HostWindow.h"
#include "platform/ModuleInstance.h"
#include "toolkit/Frame.h"

namespace {

// A frame that counts what its window delivers.
class CountingFrame : public Frame {
 public:
  // Counts paints and records each press, but still calls the base paintArea so the frame draws
  // normally.
  CountingFrame(Rect bounds, platform::NativeWindow parent) : Frame(bounds, parent, nullptr) {}
  void paintArea(Canvas* canvas, Rect area) override {
    paints++;
    Frame::paintArea(canvas, area);
  }
  void onMouseDown(Canvas*, Point where) override { presses.push_back(where); }
  int32_t paints = 0;
  std::vector<Point> presses;
};

std::string expectedClassName() {
  char name[32];
  // "Plugin" plus the instance handle as eight hex digits makes 6 + 8 = 14 characters, the length
  // checked below.
  snprintf(name, sizeof name, "Plugin%08x", static_cast<unsigned>(reinterpret_cast<uintptr_t>(moduleInstance)));
  return name;
}

TEST(FrameWindow, IsAChildTitledWindowOfTheFramesSizeInAClassNamedAfterTheModule) {
  win32::HostWindow host(400, 300);
  CountingFrame frame({0, 0, panel::width, panel::height}, host.window());
  ASSERT_NE(frame.window, nullptr);
  EXPECT_EQ(win32::windowClassName(frame.window), expectedClassName());
  EXPECT_EQ(expectedClassName().size(), 14u);
  EXPECT_EQ(win32::windowTitle(frame.window), "Window");
  EXPECT_EQ(win32::windowParent(frame.window), host.window());
  Rect placement = win32::windowPlacement(frame.window);
  EXPECT_EQ(placement.left, 0);
  EXPECT_EQ(placement.top, 0);
  EXPECT_EQ(placement.width(), panel::width);
  EXPECT_EQ(placement.height(), panel::height);
}

TEST(FrameWindow, TwoFramesShareTheClassUntilTheLastGoes) {
  win32::HostWindow host(400, 300);
  auto* first = new CountingFrame({0, 0, 50, 50}, host.window());
  auto* second = new CountingFrame({0, 0, 50, 50}, host.window());
  EXPECT_EQ(win32::windowClassName(first->window), win32::windowClassName(second->window));
  delete first;
  EXPECT_TRUE(win32::isClassRegistered(expectedClassName()));
  delete second;
  // The class is unregistered only when the last frame using it goes.
  EXPECT_FALSE(win32::isClassRegistered(expectedClassName()));
}

TEST(FrameWindow, PaintAndEachButtonPressReachTheFrameOnce) {
  win32::HostWindow host(400, 300);
  CountingFrame frame({0, 0, 100, 80}, host.window());
  // Pumping delivers the first paint, after which firstPaintPending is cleared.
  win32::pumpMessages();
  EXPECT_EQ(frame.paints, 1);
  EXPECT_FALSE(frame.firstPaintPending);
  win32::sendPaintWithoutUpdate(frame.window);
  EXPECT_EQ(frame.paints, 1) << "a paint message without an update region paints nothing";
  // 0x00140005 carries x = 5 in the low word and y = 20 in the high word, and the right press's
  // 0x00140006 gives x = 6. Only the three presses are recorded, not the release or the move.
  win32::sendButtonDown(frame.window, win32::Button::Left, 0x00140005);
  win32::sendButtonDown(frame.window, win32::Button::Right, 0x00140006);
  win32::sendButtonDown(frame.window, win32::Button::Middle, 0x00140007);
  win32::sendButtonUp(frame.window, win32::Button::Left, 0x00140005);
  win32::sendMouseMove(frame.window, 0x00140005);
  ASSERT_EQ(frame.presses.size(), 3u);
  EXPECT_EQ(frame.presses[1].x, 6);
  EXPECT_EQ(frame.presses[2].y, 20);
}

// A view that takes the pointer during its press and logs what reaches it afterwards.
class HoldingView : public View {
 public:
  explicit HoldingView(Rect bounds) : View(bounds) {}
  void onMouseDown(Canvas*, Point where) override {
    heard.push_back("press " + at(where));
    // Takes the pointer so that moves and the release keep arriving while the button is held.
    ownerFrame->capturePointer(this);
  }
  void onMouseMoved(Canvas*, Point where, int32_t state) override {
    heard.push_back("move " + at(where) + ((state & KeyShift) ? " shift" : ""));
  }
  void onMouseUp(Canvas*, Point where, int32_t) override { heard.push_back("up " + at(where)); }
  void onMouseCaptureLost() override { heard.push_back("lost"); }
  std::vector<std::string> heard;

 private:
  static std::string at(Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
};

TEST(FrameWindow, TheViewHoldingThePointerHearsItsMovesAnywhereThenItsReleaseOrItsLoss) {
  using Log = std::vector<std::string>;
  win32::HostWindow host(400, 300);
  Frame frame({0, 0, 100, 80}, host.window(), nullptr);
  auto* view = new HoldingView({0, 0, 100, 80});
  frame.appendView(view);
  // A move before the press is not logged, and neither is one after the release: only moves while
  // the view holds the pointer reach it.
  win32::sendMouseMove(frame.window, 0x00100010);
  win32::sendButtonDown(frame.window, win32::Button::Left, 0x00140005);
  // Read as signed words, 0xFFF6FFEC gives x = 0xFFEC = -20 and y = 0xFFF6 = -10. Shift in the
  // state shows up in the log.
  win32::sendMouseMove(frame.window, 0xFFF6FFEC, ButtonLeft | KeyShift);
  win32::sendButtonUp(frame.window, win32::Button::Left, 0x00150006);
  win32::sendMouseMove(frame.window, 0x00100010);
  EXPECT_EQ(view->heard, (Log{"press 5,20", "move -20,-10 shift", "up 6,21"})) << "left and above the window: negative";

  view->heard.clear();
  win32::sendButtonDown(frame.window, win32::Button::Left, 0x00140005);
  // The host window takes the capture away, so the view hears "lost" and nothing else.
  platform::capturePointer(host.window());
  win32::sendMouseMove(frame.window, 0x00100010, ButtonLeft);
  win32::sendButtonUp(frame.window, win32::Button::Left, 0x00140005);
  EXPECT_EQ(view->heard, (Log{"press 5,20", "lost"})) << "another window took the pointer";
  platform::releasePointer(host.window());
}

TEST(FrameWindow, APositionWordOf0xFFFFArrivesAs65535) {
  win32::HostWindow host(400, 300);
  CountingFrame frame({0, 0, 100, 80}, host.window());
  // For a press, each 0xFFFF word is taken as 65535, not as -1.
  win32::sendButtonDown(frame.window, win32::Button::Left, 0xFFFFFFFF);
  ASSERT_EQ(frame.presses.size(), 1u);
  EXPECT_EQ(frame.presses[0].x, 65535);
  EXPECT_EQ(frame.presses[0].y, 65535);
}

TEST(FrameWindow, DestroyingTheHostsWindowMarksTheFramesWindowGone) {
  auto* host = new win32::HostWindow(400, 300);
  CountingFrame frame({0, 0, 100, 80}, host->window());
  platform::NativeWindow window = frame.window;
  delete host;
  EXPECT_FALSE(win32::isWindowAlive(window));
  // The frame notices that its window was destroyed, marks it gone and drops its parent.
  EXPECT_FALSE(frame.windowAlive);
  EXPECT_EQ(frame.parentWindow, nullptr);
}

}  // namespace
