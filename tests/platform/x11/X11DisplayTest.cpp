// The built module's editor in an X11 display on a parent X window, driven with real input.
// Xlib's macros (None, Bool, Status) would clash with GoogleTest's names, so it comes after it.
#include <gtest/gtest.h>
// clang-format off
#include "editor/PanelLayout.h"
#include "x11/XClient.h"
#include <X11/Xatom.h>
#include <X11/Xutil.h>
// clang-format on

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/TestHost.h"
#include "support/PanelPoints.h"
#include "core/Parameters.h"
#include "platform/scripted/ScriptedDisplay.h"
#include "platform/x11/EditorDisplay.h"
#include "platform/x11/ScreenResources.h"
#include "platform/x11/Presenter.h"
#include "plugin/EditorRect.h"
#include "plugin/Opcodes.h"

namespace {

using Clock = std::chrono::steady_clock;
// Upper bound on every wait in pumpUntil and in PopupInput's watcher. A condition that does not
// hold within five seconds fails the check instead of hanging the run.
constexpr auto patience = std::chrono::seconds(5);
// Sleep between pump rounds, so polling leaves time for the server and xdotool's input to arrive.
constexpr auto pumpPause = std::chrono::milliseconds(5);
constexpr int32_t panelWidth = panel::width;
constexpr int32_t panelHeight = panel::height;
// Side of the square parent window, both in SetUp and in the replacement window the
// destroyed-parent test creates.
constexpr int32_t parentSize = 400;
// Open/idle/close rounds that run after the warm-up cycle in the leak test.
constexpr int32_t cycles = 100;

// Panel points: the Mono button, the Feedback read-out, the Speed read-out (the note menu with Sync).
const Point monoButton = middleOf(panel::Kind::Button, ParamMonoStereo);
const Point feedbackReadout = middleOf(panel::Kind::Readout, ParamFeedback);
const Point speedReadout = middleOf(panel::Kind::Readout, ParamSpeed);

using xclient::openFiles;
using xclient::ServerResources;
using xclient::serverResources;
using xclient::xdotool;
using xclient::XErrorCount;

// The host's side: its own connection and top-level window, and the module's effect.
class X11Editor : public testing::Test {
 protected:
  void SetUp() override {
    // holdTheServer has to run before this test opens its own connection. Otherwise closing that
    // connection at the end of one test could reset the server under the next test.
    if (!xclient::displayIsSet()) GTEST_SKIP() << "no X display (DISPLAY is not set)";
    xclient::holdTheServer();
    host = XOpenDisplay(nullptr);
    ASSERT_NE(host, nullptr);
    parent = XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, parentSize, parentSize, 0, 0, 0);
    // StructureNotifyMask is selected only so the MapNotify wait below can see the parent being
    // mapped.
    XSelectInput(host, parent, StructureNotifyMask);
    XMapWindow(host, parent);
    XEvent event;
    // Blocks until the parent is really mapped. An editor embedded in an unmapped parent would not
    // be viewable, and windowPixels would then return an empty vector.
    do XWindowEvent(host, parent, StructureNotifyMask, &event);
    while (event.type != MapNotify);
    // Only reached when SetUp did not skip. After a skip, effect stays null and host stays null,
    // which TearDown checks.
    effect = std::make_unique<HostedEffect>(testHost.entry(), testHost);
  }

  void TearDown() override {
    // The effect goes first, while the host connection and parent window still exist.
    effect.reset();
    if (host == nullptr) return;
    XDestroyWindow(host, parent);
    XCloseDisplay(host);
  }

  std::unique_ptr<x11::EditorDisplay> openEditor() {
    // Embeds in the fixture's parent at panel size with no title. EXPECT rather than ASSERT, so
    // the caller still gets the display and can report its failure.
    auto display = std::make_unique<x11::EditorDisplay>(nullptr, parent, panelWidth, panelHeight, "");
    EXPECT_TRUE(display->isOpen()) << display->failure();
    // The display's window() is passed as the pointer argument of the open opcode, and one display
    // idle follows to take in the first events.
    effect->dispatch(OP_EDITOR_OPEN, 0, 0, display->window());
    display->idle();
    return display;
  }

  void closeEditor(std::unique_ptr<x11::EditorDisplay>& display) {
    // The editor is told to close while its display still exists.
    // AnEditorStillOpenWhenItsDisplayGoesIsClosedLaterWithoutHarm runs the reverse order.
    effect->dispatch(OP_EDITOR_CLOSE);
    display.reset();
  }

  // The host's idle and the display's, until `done` holds or patience runs out.
  bool pumpUntil(x11::EditorDisplay& display, const std::function<bool()>& done) {
    Clock::time_point start = Clock::now();
    while (Clock::now() - start < patience) {
      // Each round runs the display's idle, then the effect's, then XSync on the host connection.
      // XSync waits until the server has handled everything sent on that connection, so done()
      // reads a state the server has caught up with.
      display.idle();
      effect->dispatch(OP_EDITOR_IDLE);
      XSync(host, False);
      if (done()) return true;
      std::this_thread::sleep_for(pumpPause);
    }
    return false;
  }

  void pumpFor(x11::EditorDisplay& display, std::chrono::milliseconds span) {
    Clock::time_point start = Clock::now();
    // The result is ignored: every span used here (50 to 200 ms) is far shorter than patience, so
    // the predicate ends the loop.
    pumpUntil(display, [&] { return Clock::now() - start >= span; });
  }

  void clickAt(const x11::EditorDisplay& display, Point p) {
    // The coordinates are relative to the editor's X window and in device pixels, so the scaled
    // tests convert panel points with devicePoint first.
    xdotool("mousemove --window " + std::to_string(display.xWindow()) + " " + std::to_string(p.x) + " " +
            std::to_string(p.y) + " click 1");
  }

  // The window's pixels as the X server holds them, as native colour values.
  std::vector<uint32_t> windowPixels(const x11::EditorDisplay& display) {
    // Returns empty while the window is not viewable. That never equals a full panel, so a
    // pumpUntil comparing against one keeps waiting.
    return xclient::windowPixels(host, display.xWindow(), panelWidth, panelHeight);
  }

  // The panel as the in-memory display shows it (what qpxhost snapshot writes).
  std::vector<uint32_t> headlessPanel() {
    // A second effect built from the same entry, so the editor under test and its parameters stay
    // untouched.
    HostedEffect other(testHost.entry(), testHost);
    headless::Display display(panelWidth, panelHeight);
    other.dispatch(OP_EDITOR_OPEN, 0, 0, display.window());
    // Painted once after open and again after an idle, so whatever the idle changes reaches the
    // pixels too.
    display.paintAll();
    other.dispatch(OP_EDITOR_IDLE);
    display.paintAll();
    std::vector<uint32_t> pixels;
    // Row-major, y outer and x inner, the same order xclient::windowPixels fills its vector in, so
    // the two vectors compare element by element.
    for (int32_t y = 0; y < panelHeight; y++) {
      for (int32_t x = 0; x < panelWidth; x++) pixels.push_back(display.pixel(x, y));
    }
    other.dispatch(OP_EDITOR_CLOSE);
    return pixels;
  }

  // Records the automations the effect reports, which the drag and wheel tests inspect.
  TestHost testHost;
  // The test's own connection, separate from the one the editor display uses.
  Display* host = nullptr;
  Window parent = 0;
  std::unique_ptr<HostedEffect> effect;
};

// Native colours (red + 256 green + 65536 blue) land in the visual's channels; visuals other than
// 24/32-bit TrueColor with 8-bit channels are refused with a reason.
TEST(PixelLayout, PutsEachChannelWhereTheVisualWantsItAndRefusesOthers) {
  struct Case {
    const char* what;
    int visualClass;
    int depth;
    unsigned long red, green, blue;
    bool shown;
    uint32_t orange;  // the pixel for native 0x0080FF (red 255, green 128, blue 0)
  };
  // For 24-bit BGR, red's mask is the low byte, so native 0x0080FF keeps red 0xFF there and stays
  // 0x0080FF. RGB puts red in the top byte and gives 0xFF8000. The 32-bit case also sets all of
  // the top byte.
  const Case cases[] = {
      {"24-bit RGB", TrueColor, 24, 0xFF0000, 0x00FF00, 0x0000FF, true, 0xFF8000},
      {"24-bit BGR", TrueColor, 24, 0x0000FF, 0x00FF00, 0xFF0000, true, 0x0080FF},
      {"32-bit ARGB: alpha opaque", TrueColor, 32, 0xFF0000, 0x00FF00, 0x0000FF, true, 0xFFFF8000},
      {"16-bit 565", TrueColor, 16, 0xF800, 0x07E0, 0x001F, false, 0},
      {"30-bit with 10-bit channels", TrueColor, 30, 0x3FF00000, 0xFFC00, 0x3FF, false, 0},
      {"8-bit palette", PseudoColor, 8, 0, 0, 0, false, 0},
  };
  for (const Case& c : cases) {
    Visual visual{};
    visual.c_class = c.visualClass;
    visual.red_mask = c.red;
    visual.green_mask = c.green;
    visual.blue_mask = c.blue;
    std::string why;
    std::unique_ptr<x11::PixelLayout> layout = x11::PixelLayout::of(&visual, c.depth, why);
    // A layout exists exactly when no reason is written, and a refusal always comes with one.
    EXPECT_EQ(layout != nullptr, c.shown) << c.what;
    EXPECT_EQ(why.empty(), c.shown) << c.what;
    if (layout) {
      EXPECT_EQ(layout->pixelOf(0x0080FF), c.orange) << c.what;
    }
  }
}

TEST_F(X11Editor, WithoutAParentTheEditorGetsATopLevelWindowWithTheGivenTitle) {
  // Parent 0 asks for a top-level window instead of an embedded one.
  x11::EditorDisplay display(nullptr, 0, panelWidth, panelHeight, "Panel title");
  ASSERT_TRUE(display.isOpen()) << display.failure();
  char* title = nullptr;
  ASSERT_TRUE(XFetchName(host, display.xWindow(), &title));
  EXPECT_STREQ(title, "Panel title");
  XFree(title);
  Window root = 0;
  Window above = 0;
  Window* children = nullptr;
  unsigned count = 0;
  // The second output is the window's parent, which has to be the root for a top-level window.
  XQueryTree(host, display.xWindow(), &root, &above, &children, &count);
  if (children) XFree(children);
  EXPECT_EQ(above, DefaultRootWindow(host));
  effect->dispatch(OP_EDITOR_OPEN, 0, 0, display.window());
  EXPECT_TRUE(display.idle());
  effect->dispatch(OP_EDITOR_CLOSE);
}

TEST_F(X11Editor, AParentThatIsNoWindowIsRefusedWithAReason) {
  XErrorCount count;
  // A window id offset from the real parent, which no window here was created with. It is refused
  // without any X error reaching the handler, as count checks below.
  x11::EditorDisplay display(nullptr, parent + 0x1000, panelWidth, panelHeight, "");
  EXPECT_FALSE(display.isOpen());
  EXPECT_EQ(display.window(), nullptr);
  EXPECT_FALSE(display.failure().empty());
  EXPECT_FALSE(display.idle());
  EXPECT_EQ(count.errors(), 0);
}

TEST_F(X11Editor, ShowsThePanelWithTheHeadlessDisplaysPixels) {
  auto display = openEditor();
  std::vector<uint32_t> expected = headlessPanel();
  // Exact pixel equality, retried across pump rounds because the editor may need several idles to
  // paint fully.
  EXPECT_TRUE(pumpUntil(*display, [&] { return windowPixels(*display) == expected; }));
  closeEditor(display);
}

TEST_F(X11Editor, AClickWithRealInputTogglesAButton) {
  auto display = openEditor();
  float before = effect->param(ParamMonoStereo);
  clickAt(*display, monoButton);
  // Only a change is checked, not which way the button went.
  EXPECT_TRUE(pumpUntil(*display, [&] { return effect->param(ParamMonoStereo) != before; }));
  closeEditor(display);
}

TEST_F(X11Editor, TypingIntoAReadoutAndEnterSetsTheParameterWhileEscapeCancels) {
  auto display = openEditor();
  clickAt(*display, feedbackReadout);
  // Gives the click time to open the text entry before xdotool starts typing into it.
  pumpFor(*display, std::chrono::milliseconds(100));
  xdotool("type --delay 20 42");
  xdotool("key Return");
  // The tolerance covers float rounding of the entered value.
  EXPECT_TRUE(pumpUntil(*display, [&] { return std::abs(effect->param(ParamFeedback) - 0.42f) < 0.001f; }))
      << effect->param(ParamFeedback);

  float typed = effect->param(ParamFeedback);
  clickAt(*display, feedbackReadout);
  pumpFor(*display, std::chrono::milliseconds(100));
  xdotool("type --delay 20 77");
  // An edit followed by Escape. The 200 ms pump below has nothing to wait for, because the value
  // must stay exactly as it was.
  xdotool("key BackSpace Escape");
  pumpFor(*display, std::chrono::milliseconds(200));
  EXPECT_EQ(effect->param(ParamFeedback), typed);
  closeEditor(display);
}

TEST_F(X11Editor, ADragWithRealInputTurnsAKnob) {
  auto display = openEditor();
  float before = effect->param(ParamFeedback);
  std::string window = std::to_string(display->xWindow());
  // Presses at 35,176, then drags left and up with the button held before releasing.
  xdotool("mousemove --window " + window + " 35 176 mousedown 1 mousemove --window " + window +
          " 20 176 mousemove --window " + window + " 10 170 mouseup 1");
  EXPECT_TRUE(pumpUntil(*display, [&] { return effect->param(ParamFeedback) != before; }));
  ASSERT_FALSE(testHost.automations.empty()) << "the host hears the drag";
  EXPECT_EQ(testHost.automations.back().index, ParamFeedback);
  // The last automation the host heard carries the value the effect now holds.
  EXPECT_EQ(testHost.automations.back().value, effect->param(ParamFeedback));
  closeEditor(display);
}

TEST_F(X11Editor, WheelTurnsReachTheKnobUnderThePointerOneNotchEach) {
  auto display = openEditor();
  float before = effect->param(ParamFeedback);
  // Under X, buttons 4 and 5 are the wheel's up and down notches. Three notches should give three
  // Feedback automations.
  xdotool("mousemove --window " + std::to_string(display->xWindow()) + " 35 176 click 4 click 4 click 5");
  auto turns = [&] {
    int heard = 0;
    for (const auto& automation : testHost.automations) heard += automation.index == ParamFeedback ? 1 : 0;
    return heard;
  };
  EXPECT_TRUE(pumpUntil(*display, [&] { return turns() == 3; })) << turns();
  // Two notches one way and one back leave a net gain of one notch.
  EXPECT_GT(effect->param(ParamFeedback), before) << "two notches away, one back";
  closeEditor(display);
}

// The menu holds the display's idle until it closes, so the user's part comes from another thread
// once the popup is on the screen.
class PopupInput {
 public:
  // The thread starts in the initializer list. It only touches shownSize_, which is declared
  // before thread_ and so already initialized, and it uses its own connection apart from the main
  // thread's.
  explicit PopupInput(std::string xdotoolArguments)
      : thread_([this, xdotoolArguments] {
          Display* watcher = XOpenDisplay(nullptr);
          Clock::time_point start = Clock::now();
          while (!popupShown(watcher) && Clock::now() - start < patience) std::this_thread::sleep_for(pumpPause);
          XCloseDisplay(watcher);
          std::string command = "xdotool " + xdotoolArguments;
          (void)std::system(command.c_str());
        }) {}
  // Joining here means leaving the scope holding a PopupInput waits until its input has been sent.
  ~PopupInput() { finish(); }

  // The popup's size as it showed (none: 0 by 0), once the input is done.
  Point shownSize() {
    // Joining before the read keeps it from racing with the thread's writes.
    finish();
    return shownSize_;
  }

 private:
  void finish() {
    if (thread_.joinable()) thread_.join();
  }

  bool popupShown(Display* watcher) {
    Window root = 0;
    Window parentOfRoot = 0;
    Window* children = nullptr;
    unsigned count = 0;
    bool shown = false;
    // Looks only at the root's direct children. An override-redirect window that is viewable is
    // taken as the popup, and the size recorded is the last match found.
    XQueryTree(watcher, DefaultRootWindow(watcher), &root, &parentOfRoot, &children, &count);
    for (unsigned i = 0; i < count; i++) {
      XWindowAttributes attributes{};
      if (XGetWindowAttributes(watcher, children[i], &attributes) && attributes.override_redirect &&
          attributes.map_state == IsViewable) {
        shown = true;
        shownSize_ = {attributes.width, attributes.height};
      }
    }
    if (children) XFree(children);
    return shown;
  }

  Point shownSize_{0, 0};
  std::thread thread_;
};

// The parent window sits at the screen's origin, so the popup opens at the read-out's corner; its
// third item (1/4) is 2.5 items below the top.
TEST_F(X11Editor, TheNoteMenuOpensAsAPopupAndTakesAChoiceOrClosesWithout) {
  struct Case {
    const char* input;
    bool chooses;
  };
  // Escape and a click at 390,390 away from the menu close it without a choice. Up with Return, or
  // a click on the third item, picks a note.
  const Case cases[] = {
      {"key --delay 30 Escape", false},
      {"mousemove 390 390 click 1", false},
      {"key --delay 30 Up Return", true},
      {"mousemove 200 187 click 1", true},
  };
  auto display = openEditor();
  // With Sync on, the Speed read-out opens the note menu instead of text entry.
  effect->setParam(ParamSync, 1.0f);
  pumpFor(*display, std::chrono::milliseconds(100));
  float before = effect->param(ParamSpeed);
  for (const Case& c : cases) {
    // Every case starts from the same Speed, so "changed" means this case's choice.
    effect->setParam(ParamSpeed, before);
    pumpFor(*display, std::chrono::milliseconds(50));
    {
      // Created before the click, so the watcher is already polling when the popup appears. The
      // scope's end joins it.
      PopupInput input(c.input);
      clickAt(*display, speedReadout);
      pumpFor(*display, std::chrono::milliseconds(50));
    }
    if (c.chooses) {
      EXPECT_TRUE(pumpUntil(*display, [&] { return effect->param(ParamSpeed) != before; })) << c.input;
    } else {
      pumpFor(*display, std::chrono::milliseconds(200));
      EXPECT_EQ(effect->param(ParamSpeed), before) << c.input;
    }
  }
  closeEditor(display);
}

TEST_F(X11Editor, AParentDestroyedBeforeCleanupLeavesNoXError) {
  XErrorCount count;
  auto display = openEditor();
  pumpFor(*display, std::chrono::milliseconds(50));
  // Destroys the parent under the live editor. The fresh window below gives TearDown something
  // valid to destroy.
  XDestroyWindow(host, parent);
  XSync(host, False);
  parent = XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, parentSize, parentSize, 0, 0, 0);
  // Pumping ends once idle returns false, which means the display has noticed its window is gone.
  EXPECT_TRUE(pumpUntil(*display, [&] { return !display->idle(); })) << "idle reports the window gone";
  closeEditor(display);
  XSync(host, False);
  EXPECT_EQ(count.errors(), 0);
}

TEST_F(X11Editor, AnEditorStillOpenWhenItsDisplayGoesIsClosedLaterWithoutHarm) {
  XErrorCount count;
  auto display = openEditor();
  // The display goes while the editor is still open, and the effect then gets idle and close with
  // no display behind them.
  display.reset();
  effect->dispatch(OP_EDITOR_IDLE);
  effect->dispatch(OP_EDITOR_CLOSE);
  XSync(host, False);
  EXPECT_EQ(count.errors(), 0);
}

TEST_F(X11Editor, OpenIdleCloseCyclesLeaveTheServerAndTheFilesAsTheyWere) {
  XErrorCount count;
  auto cycle = [&] {
    auto display = openEditor();
    display->idle();
    effect->dispatch(OP_EDITOR_IDLE);
    display->idle();
    closeEditor(display);
    XSync(host, False);
  };
  // The warm-up cycle runs before the baseline, so resources a first open makes once are not
  // counted as a leak.
  cycle();
  ServerResources resources = serverResources(host);
  int files = openFiles();
  for (int32_t i = 0; i < cycles; i++) cycle();
  EXPECT_EQ(serverResources(host).clients, resources.clients);
  EXPECT_EQ(serverResources(host).resources, resources.resources);
  EXPECT_EQ(openFiles(), files);
  EXPECT_EQ(count.errors(), 0);
}

// What a drag under real input leaves in Feedback, with the editor in a top-level window at
// `scale`; the pointer goes through the device pixels of the same panel points at every scale.
class ScaledX11Editor : public X11Editor {
 protected:
  float feedbackAfterDrag(platform::DisplayScale scale, Rect& window, XSizeHints& hints);
};

float ScaledX11Editor::feedbackAfterDrag(platform::DisplayScale scale, Rect& window, XSizeHints& hints) {
  // Top-level window at the given scale. Its size and size hints come back through the
  // out-parameters.
  x11::EditorDisplay display(nullptr, 0, panelWidth, panelHeight, "scaled", scale);
  EXPECT_TRUE(display.isOpen()) << display.failure();
  HostedEffect& effect = *this->effect;
  effect.dispatch(OP_EDITOR_OPEN, 0, 0, display.window());
  XWindowAttributes attributes{};
  XGetWindowAttributes(host, display.xWindow(), &attributes);
  window = {attributes.x, attributes.y, attributes.x + attributes.width, attributes.y + attributes.height};
  long supplied = 0;
  XGetWMNormalHints(host, display.xWindow(), &hints, &supplied);
  float before = effect.param(ParamFeedback);
  std::string command;
  // Each panel point is converted to device pixels. The button is pressed after the first move
  // only, so the drag follows the same panel path at every scale.
  for (Point at : {Point{35, 176}, Point{25, 176}, Point{12, 172}}) {
    Point onDevice = platform::devicePoint(at, scale);
    command += "mousemove --window " + std::to_string(display.xWindow()) + " " + std::to_string(onDevice.x) + " " +
               std::to_string(onDevice.y) + (command.empty() ? " mousedown 1 " : " ");
  }
  // Lets the new top-level window map and paint before input arrives.
  pumpFor(display, std::chrono::milliseconds(100));
  xdotool(command + "mouseup 1");
  EXPECT_TRUE(pumpUntil(display, [&] { return effect.param(ParamFeedback) != before; }));
  pumpFor(display, std::chrono::milliseconds(100));
  float after = effect.param(ParamFeedback);
  // The editor closes before the display goes out of scope at return.
  effect.dispatch(OP_EDITOR_CLOSE);
  return after;
}

TEST_F(ScaledX11Editor, AtTwiceTheScaleTheWindowIsTwiceAsLargeAndADragMovesFeedbackAsAtTheNormalScale) {
  Rect window{};
  XSizeHints hints{};
  float normal = feedbackAfterDrag(platform::DisplayScale::Normal, window, hints);
  // Resets Feedback between the runs, so the doubled run's result can be compared with the normal
  // one.
  effect->setParam(ParamFeedback, 0.0f);
  float doubled = feedbackAfterDrag(platform::DisplayScale::Double, window, hints);
  EXPECT_EQ(doubled, normal);
  // window and hints were overwritten by the second call, so these checks are about the doubled
  // scale only.
  EXPECT_EQ(window.width(), 2 * panelWidth);
  EXPECT_EQ(window.height(), 2 * panelHeight);
  EXPECT_EQ(hints.min_width, 2 * panelWidth);
  EXPECT_EQ(hints.max_height, 2 * panelHeight);
}

// The note menu is drawn at the panel's scale, so its text stays as large to the eye as the panel's.
TEST_F(ScaledX11Editor, AtTwiceTheScaleTheNoteMenuIsTwiceAsLarge) {
  auto menuSize = [&](platform::DisplayScale scale) {
    x11::EditorDisplay display(nullptr, 0, panelWidth, panelHeight, "scaled", scale);
    EXPECT_TRUE(display.isOpen()) << display.failure();
    effect->setParam(ParamSync, 1.0f);
    effect->dispatch(OP_EDITOR_OPEN, 0, 0, display.window());
    pumpFor(display, std::chrono::milliseconds(100));
    PopupInput input("key --delay 30 Escape");
    // The read-out's panel point is converted to device pixels, so the click lands on it at either
    // scale.
    clickAt(display, platform::devicePoint(speedReadout, scale));
    pumpFor(display, std::chrono::milliseconds(50));
    // Joins the input thread, so the size is final once the menu has closed.
    Point size = input.shownSize();
    effect->dispatch(OP_EDITOR_CLOSE);
    return size;
  };
  Point normal = menuSize(platform::DisplayScale::Normal);
  Point doubled = menuSize(platform::DisplayScale::Double);
  ASSERT_GT(normal.y, 0) << "the menu showed";
  EXPECT_EQ(doubled.y, 2 * normal.y);
  // Its text is measured at the larger size, so its width doubles up to a pixel's rounding.
  EXPECT_NEAR(doubled.x, 2 * normal.x, 4);
}

// The resolution the desktop's resources name, as xrdb would load it into the root window.
TEST_F(X11Editor, TheResourceDpiIsReadFromTheServersResources) {
  Atom resources = XInternAtom(host, "RESOURCE_MANAGER", False);
  auto load = [&](const std::string& text) {
    // Replaces the root window's RESOURCE_MANAGER text, and the sync makes sure the server holds
    // it before resourceDpi is called.
    XChangeProperty(host, DefaultRootWindow(host), resources, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.c_str()), static_cast<int>(text.size()));
    XSync(host, False);
  };
  // The Xft.dpi line is found even when another resource comes before it.
  load("Xcursor.size:\t24\nXft.dpi:\t192\n");
  EXPECT_EQ(x11::resourceDpi(), 192.0);
  // A value that is not a number gives no resolution.
  load("Xft.dpi:\tlarge\n");
  EXPECT_EQ(x11::resourceDpi(), std::nullopt);
  XDeleteProperty(host, DefaultRootWindow(host), resources);
  XSync(host, False);
  // With the property deleted, there is no resolution either.
  EXPECT_EQ(x11::resourceDpi(), std::nullopt);
}

}  // namespace
