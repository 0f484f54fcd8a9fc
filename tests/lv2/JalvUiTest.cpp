// The UI in jalv.gtk3, a host nobody here wrote, on a dummy JACK server: the panel inside jalv's
// window with qpxhost's pixels, a preset's values, and real input the host hears. What jalv holds
// is read from the state it saves (its "Save" menu item, Control+S), since it prints no control
// changes of input ports.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DummyJackServer.h"
#include "PanelPictures.h"
#include "core/FactoryPrograms.h"
#include "editor/PanelLayout.h"
#include "lv2/PortTable.h"
#include "lv2/PortValues.h"
#include "qpxhost/ToolRun.h"
// Xlib's macros (None, Bool, Status) would replace names in the headers above: it comes last.
// clang-format off
#include "x11/XClient.h"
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

// The top-level window with this title, 0 for none.
Window topLevelNamed(Display* connection, const char* title) {
  Window root = 0;
  Window above = 0;
  Window* children = nullptr;
  unsigned count = 0;
  Window found = 0;
  XQueryTree(connection, DefaultRootWindow(connection), &root, &above, &children, &count);
  for (unsigned i = 0; i < count && found == 0; i++) {
    char* name = nullptr;
    if (XFetchName(connection, children[i], &name) && name != nullptr) {
      if (std::string(name) == title) found = children[i];
      XFree(name);
    }
  }
  if (children) XFree(children);
  return found;
}

// The value a saved state gives a port, NaN when it names none.
float stateValue(const std::string& state, const char* symbol) {
  size_t at = state.find("lv2:symbol \"" + std::string(symbol) + "\"");
  if (at == std::string::npos) return NAN;
  at = state.find("pset:value ", at);
  return at == std::string::npos ? NAN : std::strtof(state.c_str() + at + 11, nullptr);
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
    server = std::make_unique<DummyJackServer>();
  }

  void TearDown() override {
    if (jalv) {
      jalv->sendSignal(SIGTERM);
      jalv->finish();
    }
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

  bool findPanel() {
    window = topLevelNamed(host, jalvTitle);
    panelWindow = window ? xclient::findWindowOfSize(host, window, panel::width, panel::height) : 0;
    return panelWindow != 0 && xclient::windowPixels(host, panelWindow, panel::width, panel::height).size() > 0;
  }

  std::vector<uint32_t> panelPixels() { return xclient::windowPixels(host, panelWindow, panel::width, panel::height); }

  bool panelBecomes(const std::vector<uint32_t>& expected) {
    return waitFor(patience, [&] { return panelPixels() == expected; });
  }

  void input(const std::string& arguments) {
    std::string command = arguments;
    for (size_t at = command.find("%W"); at != std::string::npos; at = command.find("%W", at)) {
      command.replace(at, 2, std::to_string(panelWindow));
    }
    xclient::xdotool(command);
  }

  // The state jalv saves now: its Save item, the path typed into the file chooser.
  std::string savedState() {
    ScratchFolder folder;
    std::string target = folder.path("state");
    xclient::xdotool("windowfocus --sync " + std::to_string(window) + " key ctrl+s");
    EXPECT_TRUE(waitFor(patience, [&] { return topLevelNamed(host, "Save State") != 0; }));
    xclient::xdotool("type --delay 10 " + target);
    xclient::xdotool("key Return");
    EXPECT_TRUE(waitFor(patience, [&] { return fileExists(target + "/state.ttl"); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return fileContents(target + "/state.ttl");
  }

  Display* host = nullptr;
  std::unique_ptr<DummyJackServer> server;
  std::unique_ptr<RunningTool> jalv;
  std::string lastFailure;
  Window window = 0;
  Window panelWindow = 0;
};

// The picture of jalv's whole window goes to the build folder, for the README.
TEST_F(JalvUi, ThePanelAppearsInsideJalvsWindowAsQpxhostDrawsIt) {
  startJalv({});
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
    startJalv({"--preset", std::string(pluginUri) + ":preset:" + std::to_string(program + 1)});
    EXPECT_TRUE(panelBecomes(qpxhostSnapshot({"--program", std::to_string(program)})));
    jalv->sendSignal(SIGTERM);
    jalv->finish();
    jalv.reset();
    waitFor(patience, [&] { return topLevelNamed(host, jalvTitle) == 0; });
  }
}

TEST_F(JalvUi, ADragOnFeedbackMovesTheKnobAndTheHostHearsIt) {
  startJalv({});
  std::vector<uint32_t> before = panelPixels();
  input("mousemove --window %W 35 176 mousedown 1 mousemove --window %W 25 176 mousemove --window %W 12 172 mouseup 1");
  EXPECT_TRUE(waitFor(patience, [&] { return panelPixels() != before; }));
  float feedback = stateValue(savedState(), "feedback");
  ASSERT_FALSE(std::isnan(feedback));
  EXPECT_NE(feedback, defaultPortValue(PortFeedback));
  EXPECT_TRUE(panelBecomes(qpxhostSnapshot({"--set", "Feedback=" + std::to_string(feedback)})));
}

TEST_F(JalvUi, ATypedReadoutAndTheNoteMenuReachTheHost) {
  startJalv({});
  input("mousemove --window %W 33 146 click 1");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  xclient::xdotool("type --delay 20 42");
  xclient::xdotool("key Return");
  EXPECT_TRUE(panelBecomes(qpxhostSnapshot({"--set", "Feedback=42"})));

  std::vector<uint32_t> typed = panelPixels();
  input("mousemove --window %W 209 147 click 1");
  EXPECT_TRUE(waitFor(patience, [&] { return panelPixels() != typed; })) << "Sync lights";
  std::thread user([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    xclient::xdotool("key --delay 30 Down Return");
  });
  input("mousemove --window %W 186 146 click 1");
  user.join();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::string state = savedState();
  EXPECT_EQ(stateValue(state, "feedback"), 42.0f);
  EXPECT_EQ(stateValue(state, "sync"), 1.0f);
  EXPECT_NE(stateValue(state, "note"), defaultPortValue(PortNote));
}

}  // namespace
