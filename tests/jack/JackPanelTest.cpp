// The application's window on a real X server (Xvfb) with real input (xdotool): the panel as
// qpxhost draws it, titled with the program; a drag on Feedback and a program key change what the
// panel shows and what the application plays. Every test skips without an X display.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include "JackApplicationFixture.h"
#include "NsmTestServer.h"
#include "core/FactoryPrograms.h"
#include "editor/PanelLayout.h"
#include "jack/SavedState.h"
#include "support/PanelPictures.h"
#include "support/PanelPoints.h"
// Xlib's macros (None, Bool, Status) would replace names in the headers above: it comes last.
// clang-format off
#include "x11/XClient.h"
// clang-format on

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto patience = std::chrono::seconds(10);
constexpr const char* titleStart = "Dravenhol - ";
constexpr int64_t passFrames = 8192;
// Long enough for the comb's ringing from the pass before to die away.
constexpr int64_t passSilence = 22050;
// Programs without an LFO sound the same in every pass of the same input, but for the last of the
// comb's ringing from the pass before, far below this.
constexpr float unchanged = 1e-3f;

bool waitFor(const std::function<bool()>& done) {
  Clock::time_point start = Clock::now();
  while (Clock::now() - start < patience) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

float largestDifference(const StereoSound& a, const StereoSound& b) {
  float largest = 0.0f;
  for (size_t i = 0; i < a.left.size() && i < b.left.size(); ++i) {
    largest = std::max({largest, std::fabs(a.left[i] - b.left[i]), std::fabs(a.right[i] - b.right[i])});
  }
  return largest;
}

class JackPanel : public JackApplicationFixture {
 protected:
  void SetUp() override {
    if (!xclient::displayIsSet()) GTEST_SKIP() << "no X display (DISPLAY is not set)";
    JackApplicationFixture::SetUp();
    if (IsSkipped()) return;
    xclient::holdTheServer();
    x = XOpenDisplay(nullptr);
    ASSERT_NE(x, nullptr);
    ASSERT_EQ(xclient::topLevelNamed(x, titleStart), 0u) << "a dravenhol window of another test is still open";
    ASSERT_NO_FATAL_FAILURE(startServer(256));
  }

  void TearDown() override {
    JackApplicationFixture::TearDown();
    if (x) XCloseDisplay(x);
  }

  void openWindow(const std::vector<std::string>& arguments) {
    ASSERT_NO_FATAL_FAILURE(startApplication(arguments));
    ASSERT_TRUE(waitFor([&] { return (window = xclient::topLevelNamed(x, titleStart)) != 0; })) << "no window";
  }

  std::string title() {
    char* name = nullptr;
    std::string text;
    if (XFetchName(x, window, &name) && name != nullptr) {
      text = name;
      XFree(name);
    }
    return text;
  }

  std::vector<uint32_t> pixels() { return xclient::windowPixels(x, window, panel::width, panel::height); }

  testing::AssertionResult panelBecomes(const std::vector<uint32_t>& expected) {
    std::vector<uint32_t> shown;
    if (waitFor([&] { return (shown = pixels()) == expected; })) return testing::AssertionSuccess();
    return testing::AssertionFailure() << pictureDifferences(shown, expected, panel::width);
  }

  std::string onWindow(const std::string& command) {
    return "mousemove --window " + std::to_string(window) + " " + command;
  }

  // The input after a silence, as the application plays it.
  StereoSound pass() {
    StereoSound input = testInput(passFrames);
    input.left.insert(input.left.begin(), passSilence, 0.0f);
    input.right.insert(input.right.begin(), passSilence, 0.0f);
    StereoSound played = client->playAndRecord(input);
    played.left.erase(played.left.begin(), played.left.begin() + passSilence);
    played.right.erase(played.right.begin(), played.right.begin() + passSilence);
    return played;
  }

  Display* x = nullptr;
  Window window = 0;
};

// The picture of the window goes to the build folder, for the README.
TEST_F(JackPanel, TheWindowShowsThePanelAsQpxhostDrawsItTitledWithTheProgram) {
  ASSERT_NO_FATAL_FAILURE(openWindow({"--fresh", "--program", "3"}));
  EXPECT_EQ(title(), "Dravenhol - 3: Strong Metal And LFO");
  EXPECT_TRUE(panelBecomes(qpxhostSnapshot({"--program", "3"})));
  writePng(DRAVENHOL_JACK_SCREENSHOT, pixels(), panel::width, panel::height);
}

TEST_F(JackPanel, ADragOnFeedbackChangesTheSoundAndIsKept) {
  ASSERT_NO_FATAL_FAILURE(openWindow({"--fresh", "--program", "2"}));
  ASSERT_TRUE(panelBecomes(qpxhostSnapshot({"--program", "2"})));
  StereoSound before = pass();
  ASSERT_LT(largestDifference(pass(), before), unchanged) << "the same input sounds the same";
  Point knob = middleOf(panel::Kind::Knob, ParamFeedback);
  std::string at = std::to_string(knob.x) + " " + std::to_string(knob.y);
  xclient::xdotool(onWindow(at + " mousedown 1") + " " + onWindow(std::to_string(knob.x - 15) + " " + std::to_string(knob.y)) +
                   " " + onWindow(std::to_string(knob.x - 30) + " " + std::to_string(knob.y - 5)) + " mouseup 1");
  EXPECT_TRUE(waitFor([&] { return pixels() != qpxhostSnapshot({"--program", "2"}); }));
  EXPECT_GT(largestDifference(pass(), before), 100 * unchanged);
  ASSERT_EQ(stopApplication().exitCode, 0);
  std::string why;
  std::optional<SavedState> saved = readStateFile(statePath(), why);
  ASSERT_TRUE(saved) << why;
  EXPECT_NE(saved->current().values[ParamFeedback], factoryPrograms[2].values[ParamFeedback]);
}

TEST_F(JackPanel, AProgramKeyChangesTheTitleThePanelAndTheSound) {
  ASSERT_NO_FATAL_FAILURE(openWindow({"--fresh", "--program", "2"}));
  ASSERT_TRUE(panelBecomes(qpxhostSnapshot({"--program", "2"})));
  StereoSound before = pass();
  xclient::xdotool(onWindow("10 10 key 8"));
  EXPECT_TRUE(waitFor([&] { return title() == "Dravenhol - 8: Add High Sound"; })) << title();
  EXPECT_TRUE(panelBecomes(qpxhostSnapshot({"--program", "8"})));
  EXPECT_GT(largestDifference(pass(), before), 100 * unchanged);
  xclient::xdotool(onWindow("10 10 key Prior"));
  EXPECT_TRUE(waitFor([&] { return title() == "Dravenhol - 7: Wahwah Effect"; })) << title();
}

TEST_F(JackPanel, ClosingTheWindowQuitsAndSavesTheState) {
  ASSERT_NO_FATAL_FAILURE(openWindow({"--fresh", "--program", "5"}));
  // What a window manager's close button sends.
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = window;
  close.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  XSendEvent(x, window, False, NoEventMask, &close);
  XFlush(x);
  ToolRun run = application->finish();
  application.reset();
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::string why;
  std::optional<SavedState> saved = readStateFile(statePath(), why);
  ASSERT_TRUE(saved) << why;
  EXPECT_EQ(saved->program, 5);
}

// In a session the manager shows and hides the window, and the user's closing it only hides it:
// each change is told to the manager, and the program goes on.
TEST_F(JackPanel, InASessionTheWindowIsShownAndHiddenAndClosingItHidesIt) {
  NsmTestServer manager;
  ScratchFolder session;
  setenv("NSM_URL", manager.url().c_str(), 1);
  startApplication({}, false);
  unsetenv("NSM_URL");
  ASSERT_TRUE(manager.waitFor("/nsm/server/announce"));
  manager.sendStrings("/nsm/client/open", {session.path("dravenhol.nWXYZ"), "Session", "dravenhol.nWXYZ"});
  ASSERT_TRUE(manager.waitFor("/reply", "/nsm/client/open"));
  EXPECT_TRUE(manager.waitFor("/nsm/client/gui_is_shown"));
  EXPECT_TRUE(waitFor([&] { return xclient::topLevelNamed(x, titleStart) != 0; })) << "no window";
  manager.sendStrings("/nsm/client/hide_optional_gui", {});
  EXPECT_TRUE(manager.waitFor("/nsm/client/gui_is_hidden"));
  EXPECT_TRUE(waitFor([&] { return xclient::topLevelNamed(x, titleStart) == 0; })) << "the window stayed";
  manager.sendStrings("/nsm/client/show_optional_gui", {});
  EXPECT_TRUE(manager.waitFor("/nsm/client/gui_is_shown"));
  ASSERT_TRUE(waitFor([&] { return (window = xclient::topLevelNamed(x, titleStart)) != 0; })) << "no window";
  // What a window manager's close button sends.
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = window;
  close.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  XSendEvent(x, window, False, NoEventMask, &close);
  XFlush(x);
  EXPECT_TRUE(manager.waitFor("/nsm/client/gui_is_hidden"));
  manager.sendStrings("/nsm/client/save", {});
  EXPECT_TRUE(manager.waitFor("/reply", "/nsm/client/save")) << "it did not go on after the window closed";
  EXPECT_EQ(stopApplication().exitCode, 0);
}

}  // namespace
