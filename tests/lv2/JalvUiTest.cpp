// The UI in jalv.gtk3, a host nobody here wrote, on a dummy JACK server: the panel inside jalv's
// window with qpxhost's pixels, a preset's values, and real input. jalv prints no changes of input
// ports and its state is saved only through a file chooser that did not take typed input reliably
// here, so what the host hears is checked in our own UI host (UiHostTest.cpp).
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/DummyJackServer.h"
#include "support/PanelPictures.h"
#include "core/FactoryPrograms.h"
#include "core/NoteTable.h"
#include "editor/PanelLayout.h"
#include "lv2/PortTable.h"
#include "lv2/PortValues.h"
#include "support/ToolRun.h"
// Xlib's macros (None, Bool, Status) would replace names in the headers above: it comes last.
// clang-format off
#include "x11/XClient.h"
#include <X11/Xatom.h>
#include <X11/Xutil.h>
// clang-format on

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto pumpPause = std::chrono::milliseconds(20);
// jalv takes a while to start under a loaded machine, and longer the first time.
constexpr auto startPatience = std::chrono::seconds(20);
constexpr auto patience = std::chrono::seconds(5);
constexpr const char* jalvTitle = "Dravenhol";
const std::string bundleFolder = DRAVENHOL_LV2_BUNDLE;

bool waitFor(std::chrono::milliseconds span, const std::function<bool()>& done) {
  Clock::time_point start = Clock::now();
  while (Clock::now() - start < span) {
    if (done()) return true;
    std::this_thread::sleep_for(pumpPause);
  }
  return done();
}

// qpxhost's snapshot of a program as an LV2 preset gives it: a synchronised program's preset carries
// its note, so the panel shows that note's Speed rather than a Speed between two notes.
std::vector<std::string> programArguments(int32_t program) {
  std::vector<std::string> arguments = {"--program", std::to_string(program)};
  const float* values = factoryPrograms[program].values;
  if (isOn(values[ParamSync])) {
    char percent[32];
    std::snprintf(percent, sizeof percent, "%.9g", 100.0 * speedForNote(noteIndexForSpeed(values[ParamSpeed])));
    arguments.insert(arguments.end(), {"--set", std::string("Speed=") + percent});
  }
  return arguments;
}

class JalvUi : public testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("LV2_PATH", bundleFolder.substr(0, bundleFolder.rfind('/')).c_str(), 1); }

  void SetUp() override {
    if (!xclient::displayIsSet()) GTEST_SKIP() << "no X display (DISPLAY is not set)";
    if (access("/usr/bin/jackd", X_OK) != 0 || access("/usr/bin/jalv.gtk3", X_OK) != 0) {
      GTEST_SKIP() << "no jackd or jalv.gtk3";
    }
    xclient::holdTheServer();
    host = XOpenDisplay(nullptr);
    ASSERT_NE(host, nullptr);
    ASSERT_EQ(xclient::topLevelNamed(host, jalvTitle), 0u) << "a jalv.gtk3 of another test is still open";
    server = std::make_unique<DummyJackServer>("jalv");
  }

  void TearDown() override {
    stopJalv();
    server.reset();
    if (host) XCloseDisplay(host);
  }

  // Starts jalv.gtk3 with these options and finds our panel in its window. jalv gives up while the
  // JACK server is still starting, so it is started again until it stays.
  void startJalv(std::vector<std::string> options) {
    options.push_back(pluginUri);
    Clock::time_point start = Clock::now();
    while (Clock::now() - start < startPatience) {
      jalv = std::make_unique<RunningTool>("jalv.gtk3", options);
      if (waitFor(std::chrono::seconds(5), [&] { return findPanel(); })) return;
      jalv->sendSignal(SIGTERM);
      ToolRun run = jalv->finish();
      jalv.reset();
      lastFailure = run.err;
    }
    FAIL() << "jalv.gtk3 showed no panel: " << lastFailure;
  }

  // jalv ends on SIGTERM, but not while a dialog of its own is open.
  void stopJalv() {
    if (!jalv) return;
    jalv->sendSignal(SIGTERM);
    if (!waitFor(patience, [&] { return xclient::topLevelNamed(host, jalvTitle) == 0; })) jalv->sendSignal(SIGKILL);
    jalv->finish();
    jalv.reset();
  }

  bool findPanel() {
    window = xclient::topLevelNamed(host, jalvTitle);
    panelWindow = window ? xclient::findWindowOfSize(host, window, panelSize.width(), panelSize.height()) : 0;
    return panelWindow != 0 && !panelPixels().empty();
  }

  std::vector<uint32_t> panelPixels() {
    return xclient::windowPixels(host, panelWindow, panelSize.width(), panelSize.height());
  }

  testing::AssertionResult panelBecomes(const std::vector<uint32_t>& expected) {
    std::vector<uint32_t> shown;
    if (waitFor(patience, [&] { return (shown = panelPixels()) == expected; })) return testing::AssertionSuccess();
    return testing::AssertionFailure() << pictureDifferences(shown, expected, panelSize.width());
  }

  void input(const std::string& arguments) {
    std::string command = arguments;
    for (size_t at = command.find("%W"); at != std::string::npos; at = command.find("%W", at)) {
      command.replace(at, 2, std::to_string(panelWindow));
    }
    xclient::xdotool(command);
  }

  // jalv's windows come and go under the test's feet: an X error fails the test rather than ending it.
  xclient::XErrorCount errors;
  Display* host = nullptr;
  std::unique_ptr<DummyJackServer> server;
  std::unique_ptr<RunningTool> jalv;
  std::string lastFailure;
  Window window = 0;
  Window panelWindow = 0;
  // The panel's window in device pixels.
  Rect panelSize{0, 0, panel::width, panel::height};
};

// The picture of jalv's whole window goes to the build folder, for the README.
TEST_F(JalvUi, ThePanelAppearsInsideJalvsWindowAsQpxhostDrawsIt) {
  ASSERT_NO_FATAL_FAILURE(startJalv({}));
  XWindowAttributes panelAttributes{};
  XGetWindowAttributes(host, panelWindow, &panelAttributes);
  EXPECT_EQ(panelAttributes.map_state, IsViewable);
  EXPECT_TRUE(panelBecomes(qpxhostSnapshot({})));
  XWindowAttributes attributes{};
  XGetWindowAttributes(host, window, &attributes);
  writePng(DRAVENHOL_JALV_SCREENSHOT, xclient::windowPixels(host, window, attributes.width, attributes.height),
           attributes.width, attributes.height);
}

TEST_F(JalvUi, StartedWithAPresetThePanelShowsThatProgram) {
  for (int32_t program = 0; program < factoryProgramCount; ++program) {
    SCOPED_TRACE(factoryPrograms[program].name);
    ASSERT_NO_FATAL_FAILURE(startJalv({"--preset", std::string(pluginUri) + ":preset:" + std::to_string(program + 1)}));
    EXPECT_TRUE(panelBecomes(qpxhostSnapshot(programArguments(program))));
    stopJalv();
  }
}

// The panel's first item of a kind (Xlib's None hides the panel's name for "no parameter").
Rect firstOfKind(panel::Kind kind) {
  for (int32_t i = 0; i < panel::itemCount; i++) {
    if (panel::items[i].kind == kind) return panel::items[i].bounds;
  }
  return emptyRect();
}

// Only the Feedback knob, its read-out and the curves (their colour follows Feedback) change.
TEST_F(JalvUi, ADragOnFeedbackMovesTheKnobAndTheReadout) {
  ASSERT_NO_FATAL_FAILURE(startJalv({}));
  std::vector<uint32_t> before = qpxhostSnapshot({});
  ASSERT_TRUE(panelBecomes(before)) << "the panel is drawn before the drag";
  input("mousemove --window %W 35 176 mousedown 1 mousemove --window %W 25 176 mousemove --window %W 12 172 mouseup 1");
  std::vector<uint32_t> after;
  EXPECT_TRUE(waitFor(patience, [&] { return (after = panelPixels()) != before && after.size() == before.size(); }));
  const Rect allowed[] = {panel::find(panel::Kind::Knob, ParamFeedback)->bounds,
                          panel::find(panel::Kind::Readout, ParamFeedback)->bounds,
                          firstOfKind(panel::Kind::CurveDisplay)};
  bool knobMoved = false;
  for (size_t i = 0; i < after.size() && i < before.size(); i++) {
    if (after[i] == before[i]) continue;
    Point at{static_cast<int32_t>(i % panel::width), static_cast<int32_t>(i / panel::width)};
    bool inside = std::any_of(std::begin(allowed), std::end(allowed), [&](const Rect& r) {
      return at.x >= r.left && at.x <= r.right && at.y >= r.top && at.y <= r.bottom;
    });
    EXPECT_TRUE(inside) << "(" << at.x << ", " << at.y << ") changed";
    if (!inside) break;
    knobMoved = knobMoved || (at.x >= allowed[0].left && at.x < allowed[0].right && at.y >= allowed[0].top);
  }
  EXPECT_TRUE(knobMoved);
}

// The fresh instance is synchronised, so the Speed read-out is the note menu.
TEST_F(JalvUi, ATypedReadoutAndTheNoteMenuWork) {
  ASSERT_NO_FATAL_FAILURE(startJalv({}));
  input("mousemove --window %W 33 146 click 1");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  xclient::xdotool("type --delay 20 42");
  xclient::xdotool("key Return");
  EXPECT_TRUE(panelBecomes(qpxhostSnapshot({"--set", "Feedback=42"})));

  std::vector<uint32_t> typed = panelPixels();
  std::thread user([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    xclient::xdotool("key --delay 30 Down Return");
  });
  input("mousemove --window %W 186 146 click 1");
  user.join();
  std::vector<uint32_t> chosen;
  ASSERT_TRUE(waitFor(patience, [&] { return (chosen = panelPixels()) != typed; })) << "no note was chosen";
  bool aNote = false;
  for (int32_t note = 0; note < noteCount && !aNote; note++) {
    char percent[32];
    std::snprintf(percent, sizeof percent, "%.9g", 100.0 * speedForNote(note));
    aNote = chosen == qpxhostSnapshot({"--set", "Feedback=42", "--set", std::string("Speed=") + percent});
  }
  EXPECT_TRUE(aNote) << "the panel shows a note as qpxhost draws it";
}

// A click focuses the Feedback knob inside jalv's window: End turns it fully up, as the read-out
// shows it, and a ring shows the focus.
TEST_F(JalvUi, KeysOnAFocusedKnobMoveItAndItsReadout) {
  ASSERT_NO_FATAL_FAILURE(startJalv({}));
  std::vector<uint32_t> fresh = qpxhostSnapshot({});
  ASSERT_TRUE(panelBecomes(fresh));
  input("mousemove --window %W 35 176 click 1");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  xclient::xdotool("key End");
  std::vector<uint32_t> full = qpxhostSnapshot({"--set", "Feedback=100"});
  const Rect readout = panel::find(panel::Kind::Readout, ParamFeedback)->bounds;
  auto readoutAsIn = [&](const std::vector<uint32_t>& expected) {
    std::vector<uint32_t> shown = panelPixels();
    if (shown.size() != expected.size()) return false;
    for (int32_t y = readout.top; y < readout.bottom; y++) {
      for (int32_t x = readout.left; x < readout.right; x++) {
        size_t at = static_cast<size_t>(y * panel::width + x);
        if (shown[at] != expected[at]) return false;
      }
    }
    return true;
  };
  EXPECT_TRUE(waitFor(patience, [&] { return readoutAsIn(full); })) << "the read-out shows 100%";
  const Rect knob = panel::find(panel::Kind::Knob, ParamFeedback)->bounds;
  size_t ringPixel = static_cast<size_t>((knob.top - 2) * panel::width + knob.left);
  EXPECT_NE(panelPixels()[ringPixel], full[ringPixel]) << "a ring shows the focus";
}

// How a desktop tells programs its screen is dense: jalv.gtk3 passes no ui:scaleFactor, so the
// panel finds the scale where a GTK program would.
struct DenseDesktop {
  const char* name;
  const char* gdkScale;   // the environment's GDK_SCALE, none: unset
  const char* resources;  // the X server's resources, as xrdb loads them; none: none
  // How many of the host's device pixels the area holding the panel gives each of the panel's:
  // suil's GTK wrapper takes the panel window's size in GTK's own units, which GDK_SCALE enlarges.
  int32_t areaPerPanelPixel;
};

void PrintTo(const DenseDesktop& desktop, std::ostream* out) { *out << desktop.name; }

class JalvUiAtTwiceTheScale : public JalvUi, public testing::WithParamInterface<DenseDesktop> {
 protected:
  void SetUp() override {
    JalvUi::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (GetParam().gdkScale) setenv("GDK_SCALE", GetParam().gdkScale, 1);
    if (GetParam().resources) loadResources(GetParam().resources);
    panelSize = {0, 0, 2 * panel::width, 2 * panel::height};
  }
  void TearDown() override {
    JalvUi::TearDown();
    unsetenv("GDK_SCALE");
    if (GetParam().resources) {
      Display* connection = XOpenDisplay(nullptr);
      XDeleteProperty(connection, DefaultRootWindow(connection), XInternAtom(connection, "RESOURCE_MANAGER", False));
      XCloseDisplay(connection);
    }
  }
  void loadResources(const std::string& text) {
    XChangeProperty(host, DefaultRootWindow(host), XInternAtom(host, "RESOURCE_MANAGER", False), XA_STRING, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(text.c_str()),
                    static_cast<int>(text.size()));
    XSync(host, False);
  }
};

// The panel, 644 x 428, shows qpxhost's 2x picture (and fills jalv's area where GTK itself is not
// scaled), and a drag on Feedback through
// the device pixels of panel points turns the knob to the angle of its last point, as qpxhost's
// click there does at 2x: the pointer reaches the knob in the panel's own units.
TEST_P(JalvUiAtTwiceTheScale, ThePanelFillsTheAreaAsQpxhostDrawsItAndADragFollowsThePointer) {
  ASSERT_NO_FATAL_FAILURE(startJalv({}));
  Window root = 0, area = 0, *children = nullptr;
  unsigned count = 0;
  XQueryTree(host, panelWindow, &root, &area, &children, &count);
  if (children) XFree(children);
  XWindowAttributes given{};
  XGetWindowAttributes(host, area, &given);
  EXPECT_EQ(given.width, GetParam().areaPerPanelPixel * panelSize.width());
  EXPECT_EQ(given.height, GetParam().areaPerPanelPixel * panelSize.height());
  EXPECT_TRUE(panelBecomes(qpxhostSnapshot({"--scale", "2"})));
  input("mousemove --window %W 60 340 mousedown 1 mousemove --window %W 50 344 mousemove --window %W 40 348 mouseup 1");
  EXPECT_TRUE(panelBecomes(qpxhostSnapshot({"--scale", "2", "--click", "20,174"})));
}

INSTANTIATE_TEST_SUITE_P(Table, JalvUiAtTwiceTheScale,
                         testing::Values(DenseDesktop{"GDK_SCALE=2", "2", nullptr, 2},
                                         DenseDesktop{"Xft.dpi 192", nullptr, "Xft.dpi:\t192\n", 1}));

}  // namespace
