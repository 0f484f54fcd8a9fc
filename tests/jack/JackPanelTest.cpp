// The application's window on a real X server (Xvfb) with real input (xdotool): the panel as
// qpxhost draws it, titled with the program, at the scale a dense desktop asks for; a drag on
// Feedback and a program key change what the panel shows and what the application plays. Every
// test skips without an X display.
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
#include <X11/Xatom.h>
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
    // The application takes the desktop's scale from its environment too: only a test's own counts.
    unsetenv("GDK_SCALE");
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

  // What a window manager's close button sends.
  void closeAsAWindowManagerDoes() {
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    XSendEvent(x, window, False, NoEventMask, &close);
    XFlush(x);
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

  std::vector<uint32_t> pixels() {
    return xclient::windowPixels(x, window, scale * panel::width, scale * panel::height);
  }

  testing::AssertionResult panelBecomes(const std::vector<uint32_t>& expected) {
    std::vector<uint32_t> shown;
    if (waitFor([&] { return (shown = pixels()) == expected; })) return testing::AssertionSuccess();
    return testing::AssertionFailure() << pictureDifferences(shown, expected, scale * panel::width);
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
  // Device pixels to a panel pixel.
  int32_t scale = 1;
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

// Tab reaches the Feedback knob (after the curves, On, Mono and Sync): its keys move it and so the
// sound, Page Up among them, while a digit it has no use for still changes the program; Escape
// gives Page Up back to the programs.
TEST_F(JackPanel, TabFocusesAKnobWhoseKeysMoveItWhileTheProgramKeysStayTheApplications) {
  ASSERT_NO_FATAL_FAILURE(openWindow({"--fresh", "--program", "2"}));
  std::vector<uint32_t> fresh = qpxhostSnapshot({"--program", "2"});
  ASSERT_TRUE(panelBecomes(fresh));
  StereoSound before = pass();
  xclient::xdotool(onWindow("10 10 key --delay 30 Tab Tab Tab Tab Tab End"));
  EXPECT_TRUE(waitFor([&] { return pixels() != fresh; }));
  EXPECT_GT(largestDifference(pass(), before), 100 * unchanged);
  xclient::xdotool(onWindow("10 10 key Prior"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(title(), std::string("Dravenhol - 2: ") + factoryPrograms[2].name) << "the knob took Page Up";
  xclient::xdotool(onWindow("10 10 key 8"));
  EXPECT_TRUE(waitFor([&] { return title() == "Dravenhol - 8: Add High Sound"; })) << title();
  xclient::xdotool(onWindow("10 10 key --delay 30 Escape Prior"));
  EXPECT_TRUE(waitFor([&] { return title() == "Dravenhol - 7: Wahwah Effect"; })) << title();
}

TEST_F(JackPanel, ClosingTheWindowQuitsAndSavesTheState) {
  ASSERT_NO_FATAL_FAILURE(openWindow({"--fresh", "--program", "5"}));
  closeAsAWindowManagerDoes();
  ToolRun run = application->finish();
  application.reset();
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::string why;
  std::optional<SavedState> saved = readStateFile(statePath(), why);
  ASSERT_TRUE(saved) << why;
  EXPECT_EQ(saved->program, 5);
}

// How a desktop tells programs its screen is dense. The application has no host to name a factor,
// so it finds the scale where a GTK program would.
struct DenseDesktop {
  const char* name;
  const char* gdkScale;   // the environment's GDK_SCALE, none: unset
  const char* resources;  // the X server's resources, as xrdb loads them; none: none
};

void PrintTo(const DenseDesktop& desktop, std::ostream* out) { *out << desktop.name; }

class JackPanelOnADenseDesktop : public JackPanel, public testing::WithParamInterface<DenseDesktop> {
 protected:
  void SetUp() override {
    JackPanel::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (GetParam().gdkScale) setenv("GDK_SCALE", GetParam().gdkScale, 1);
    if (GetParam().resources) setResources(GetParam().resources);
    scale = 2;
  }

  void TearDown() override {
    unsetenv("GDK_SCALE");
    if (x && GetParam().resources) {
      XDeleteProperty(x, DefaultRootWindow(x), XInternAtom(x, "RESOURCE_MANAGER", False));
      XSync(x, False);
    }
    JackPanel::TearDown();
  }

  void setResources(const std::string& text) {
    XChangeProperty(x, DefaultRootWindow(x), XInternAtom(x, "RESOURCE_MANAGER", False), XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.c_str()), static_cast<int>(text.size()));
    XSync(x, False);
  }
};

// The window is 644 x 428 and shows qpxhost's 2x picture; a drag on Feedback through the device
// pixels of panel points turns the knob to the angle of its last point, as qpxhost's click there
// does at 2x: the pointer reaches the knob in the panel's own units.
TEST_P(JackPanelOnADenseDesktop, TheWindowIsTwiceTheSizeShowsQpxhostsPictureAtTwiceTheScaleAndADragFollows) {
  ASSERT_NO_FATAL_FAILURE(openWindow({"--fresh", "--program", "0"}));
  XWindowAttributes shown{};
  ASSERT_TRUE(XGetWindowAttributes(x, window, &shown));
  EXPECT_EQ(shown.width, 2 * panel::width);
  EXPECT_EQ(shown.height, 2 * panel::height);
  EXPECT_TRUE(panelBecomes(qpxhostSnapshot({"--program", "0", "--scale", "2"})));
  xclient::xdotool(onWindow("60 340 mousedown 1") + " " + onWindow("50 344") + " " + onWindow("40 348") + " mouseup 1");
  EXPECT_TRUE(panelBecomes(qpxhostSnapshot({"--program", "0", "--scale", "2", "--click", "20,174"})));
}

INSTANTIATE_TEST_SUITE_P(Table, JackPanelOnADenseDesktop,
                         testing::Values(DenseDesktop{"GDK_SCALE=2", "2", nullptr},
                                         DenseDesktop{"Xft.dpi 192", nullptr, "Xft.dpi:\t192\n"}));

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
  closeAsAWindowManagerDoes();
  EXPECT_TRUE(manager.waitFor("/nsm/client/gui_is_hidden"));
  manager.sendStrings("/nsm/client/save", {});
  EXPECT_TRUE(manager.waitFor("/reply", "/nsm/client/save")) << "it did not go on after the window closed";
  EXPECT_EQ(stopApplication().exitCode, 0);
}

}  // namespace
