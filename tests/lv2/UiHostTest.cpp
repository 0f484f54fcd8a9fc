// The UI binary in a host of our own: Xlib for the host's window, lilv to find the binary the bundle
// names, and the UI's descriptor as any host calls it. The panel is driven with real input through
// the X server (xdotool); every test skips without an X display.
#include <gtest/gtest.h>
#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>

#include <dlfcn.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/PanelPictures.h"
#include "PluginHost.h"
#include "checks/UridMap.h"
#include "core/Parameters.h"
#include "editor/PanelLayout.h"
#include "lv2/PortTable.h"
#include "lv2/PortValues.h"
// Xlib's macros (None, Bool, Status) would replace names in the headers above: it comes last.
// clang-format off
#include "x11/XClient.h"
// clang-format on

namespace {

using Clock = std::chrono::steady_clock;
// How long pumpUntil keeps trying before it reports failure.
constexpr auto patience = std::chrono::seconds(5);
constexpr auto pumpPause = std::chrono::milliseconds(5);
constexpr int32_t panelWidth = panel::width;
constexpr int32_t panelHeight = panel::height;
// Each host parent window is 400 pixels square; a second one is placed at x = 400, beside the
// first.
constexpr int32_t parentSize = 400;
// The number of open-and-clean-up cycles the leak test runs after its baseline.
constexpr int32_t cycles = 100;

// Panel points: the Speed read-out (the note menu with Sync).
constexpr const char* speedReadout = "186 146";

// A float write the UI made to the host; it has no ==, so tests compare its fields.
struct Written {
  uint32_t port;
  float value;
};

struct Touched {
  uint32_t port;
  bool grabbed;
  bool operator==(const Touched& other) const { return port == other.port && grabbed == other.grabbed; }
};

// What the UI told its host.
struct HostLog {
  std::vector<Written> written;
  std::vector<Touched> touched;
  int resizedWidth = 0;
  int resizedHeight = 0;
  // Calls in any protocol other than the float one, or of another size.
  int strangeWrites = 0;
};

// controller is the HostLog given to instantiate. Only protocol 0 with a 4-byte buffer is taken as
// a float value; anything else is counted in strangeWrites, which tests expect to stay 0.
void writePort(LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer) {
  auto* log = static_cast<HostLog*>(controller);
  if (protocol != 0 || size != sizeof(float)) {
    log->strangeWrites++;
    return;
  }
  log->written.push_back({port, *static_cast<const float*>(buffer)});
}

void touchPort(LV2UI_Feature_Handle handle, uint32_t port, bool grabbed) {
  static_cast<HostLog*>(handle)->touched.push_back({port, grabbed});
}

// Records the last size the UI asked for and returns 0, so every request is accepted.
int resizeTo(LV2UI_Feature_Handle handle, int width, int height) {
  auto* log = static_cast<HostLog*>(handle);
  log->resizedWidth = width;
  log->resizedHeight = height;
  return 0;
}

// The UI binary the bundle names for X11, opened once for the program.
class UiBinary {
 public:
  // The PluginWorld lives only long enough to find the path. RTLD_NOW resolves every symbol at
  // load, so a missing symbol fails here. If the open or the lookup fails, descriptor_ stays null,
  // and SetUp reports it together with the path.
  UiBinary() {
    PluginWorld world;
    path_ = world.uiBinary(LV2_UI__X11UI);
    library_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto entry = library_ ? reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(library_, "lv2ui_descriptor")) : nullptr;
    descriptor_ = entry ? entry(0) : nullptr;
  }
  ~UiBinary() {
    if (library_) dlclose(library_);
  }
  const LV2UI_Descriptor* descriptor() const { return descriptor_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  void* library_ = nullptr;
  const LV2UI_Descriptor* descriptor_ = nullptr;
};

// A function-local static, so the library is opened on the first call and closed at exit. SetUp
// calls it only after the display check, so skipped runs never open it.
UiBinary& uiBinary() {
  static UiBinary binary;
  return binary;
}

// What a host offers one UI instance.
struct Offer {
  // A parent of 0 is replaced by the fixture's window in open(); a UiInstance built directly with
  // 0 gets no ui:parent feature.
  Window parent = 0;
  bool touch = true;
  // ui:scaleFactor among the options, with the URID map that names it; none: no options at all.
  std::optional<float> scaleFactor;
};

// One instance of the UI, cleaned up with the object.
class UiInstance {
 public:
  // The features live on the stack for instantiate only. What touch_, resize_, uris_ and
  // scaleFactor_ hold are members, so the data the features point at outlives the constructor.
  UiInstance(const Offer& offer, HostLog& log) : descriptor_(uiBinary().descriptor()) {
    touch_ = {&log, touchPort};
    resize_ = {&log, resizeTo};
    std::vector<const LV2_Feature*> features;
    // ui:parent carries the X window id as the pointer value itself.
    LV2_Feature parent{LV2_UI__parent, reinterpret_cast<void*>(offer.parent)};
    LV2_Feature touch{LV2_UI__touch, &touch_};
    LV2_Feature resize{LV2_UI__resize, &resize_};
    // The idle feature has no data; it only says the host will call idle.
    LV2_Feature idle{LV2_UI__idleInterface, nullptr};
    LV2_Feature map{LV2_URID__map, uris_.map()};
    if (offer.scaleFactor) scaleFactor_ = *offer.scaleFactor;
    // The options list ends with an all-zero entry. It is built either way but offered only when a
    // factor is given.
    const LV2_Options_Option options[] = {scaleOption(), {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
    LV2_Feature optionsFeature{LV2_OPTIONS__options, const_cast<LV2_Options_Option*>(options)};
    // map goes with options, because the option's key and type are URIDs from uris_.
    if (offer.scaleFactor) {
      features.push_back(&map);
      features.push_back(&optionsFeature);
    }
    if (offer.parent != 0) features.push_back(&parent);
    if (offer.touch) features.push_back(&touch);
    features.push_back(&resize);
    features.push_back(&idle);
    features.push_back(nullptr);
    // The UI's idle and show interfaces are looked up right after instantiate; idle(), show() and
    // hide() call them without checking for null.
    handle_ = descriptor_->instantiate(descriptor_, pluginUri, "", writePort, &log, &widget_, features.data());
    idle_ = static_cast<const LV2UI_Idle_Interface*>(descriptor_->extension_data(LV2_UI__idleInterface));
    show_ = static_cast<const LV2UI_Show_Interface*>(descriptor_->extension_data(LV2_UI__showInterface));
  }
  ~UiInstance() {
    if (handle_) descriptor_->cleanup(handle_);
  }
  UiInstance(const UiInstance&) = delete;
  UiInstance& operator=(const UiInstance&) = delete;

  bool made() const { return handle_ != nullptr; }
  Window widget() const { return reinterpret_cast<Window>(widget_); }
  int idle() { return idle_->idle(handle_); }
  int show() { return show_->show(handle_); }
  int hide() { return show_->hide(handle_); }
  void port(uint32_t index, float value) { portEvent(index, sizeof value, 0, &value); }
  // The host's new scale factor, through the options interface.
  uint32_t changeScaleFactor(float factor) {
    scaleFactor_ = factor;
    const LV2_Options_Option options[] = {scaleOption(), {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
    auto* interface = static_cast<const LV2_Options_Interface*>(descriptor_->extension_data(LV2_OPTIONS__interface));
    return interface ? interface->set(handle_, options) : uint32_t{LV2_OPTIONS_ERR_UNKNOWN};
  }
  void portEvent(uint32_t index, uint32_t size, uint32_t protocol, const void* buffer) {
    descriptor_->port_event(handle_, index, size, protocol, buffer);
  }

 private:
  // The value points at scaleFactor_, so the option holds whatever factor was set last.
  LV2_Options_Option scaleOption() {
    return {LV2_OPTIONS_INSTANCE, 0, uris_(LV2_UI__scaleFactor), sizeof(float), uris_(LV2_ATOM__Float), &scaleFactor_};
  }

  const LV2UI_Descriptor* descriptor_;
  UridMap uris_;
  float scaleFactor_ = 1.0f;
  LV2UI_Touch touch_{};
  LV2UI_Resize resize_{};
  LV2UI_Handle handle_ = nullptr;
  LV2UI_Widget widget_ = nullptr;
  const LV2UI_Idle_Interface* idle_ = nullptr;
  const LV2UI_Show_Interface* show_ = nullptr;
};

class UiHost : public testing::Test {
 protected:
  // The skip comes before anything touches the binary or the server. host is the test's own
  // connection, separate from the UI's.
  void SetUp() override {
    if (!xclient::displayIsSet()) GTEST_SKIP() << "no X display (DISPLAY is not set)";
    ASSERT_NE(uiBinary().descriptor(), nullptr) << "no UI descriptor in " << uiBinary().path();
    xclient::holdTheServer();
    host = XOpenDisplay(nullptr);
    ASSERT_NE(host, nullptr);
    parent = makeParent(0);
  }

  void TearDown() override {
    // host stays null when SetUp skipped or failed before connecting.
    if (host == nullptr) return;
    XCloseDisplay(host);
  }

  // Blocks until MapNotify, so the window is on screen before a UI is put inside it.
  Window makeParent(int x) {
    Window window = XCreateSimpleWindow(host, DefaultRootWindow(host), x, 0, parentSize, parentSize, 0, 0, 0);
    XSelectInput(host, window, StructureNotifyMask);
    XMapWindow(host, window);
    XEvent event;
    do XWindowEvent(host, window, StructureNotifyMask, &event);
    while (event.type != MapNotify);
    return window;
  }

  std::unique_ptr<UiInstance> open(HostLog& log, Offer offer = {}) {
    if (offer.parent == 0) offer.parent = parent;
    auto ui = std::make_unique<UiInstance>(offer, log);
    EXPECT_TRUE(ui->made());
    return ui;
  }

  // The host's idle until `done` holds or patience runs out.
  bool pumpUntil(const std::vector<UiInstance*>& uis, const std::function<bool()>& done) {
    Clock::time_point start = Clock::now();
    while (Clock::now() - start < patience) {
      for (UiInstance* ui : uis) ui->idle();
      XSync(host, False);
      if (done()) return true;
      std::this_thread::sleep_for(pumpPause);
    }
    return false;
  }
  bool pumpUntil(UiInstance& ui, const std::function<bool()>& done) { return pumpUntil({&ui}, done); }

  // done holds only once span has passed, so this idles the UI for span, capped by patience.
  void pumpFor(UiInstance& ui, std::chrono::milliseconds span) {
    Clock::time_point start = Clock::now();
    pumpUntil(ui, [&] { return Clock::now() - start >= span; });
  }

  // Reads the panel at its unscaled size; tests at other scales call windowPixels with their own
  // size.
  std::vector<uint32_t> pixels(const UiInstance& ui) {
    return xclient::windowPixels(host, ui.widget(), panelWidth, panelHeight);
  }

  Display* host = nullptr;
  Window parent = 0;
};

TEST_F(UiHost, ThePanelOpensInsideTheHostsWindowAndAsksForItsSize) {
  HostLog log;
  auto ui = open(log);
  ASSERT_NE(ui->widget(), 0u);
  Window root = 0;
  Window above = 0;
  Window* children = nullptr;
  unsigned count = 0;
  // XQueryTree's parent output is named above; the UI's widget must be a child of the host's
  // window.
  XQueryTree(host, ui->widget(), &root, &above, &children, &count);
  if (children) XFree(children);
  EXPECT_EQ(above, parent);
  XWindowAttributes attributes{};
  XGetWindowAttributes(host, ui->widget(), &attributes);
  EXPECT_EQ(attributes.width, panelWidth);
  EXPECT_EQ(attributes.height, panelHeight);
  EXPECT_EQ(log.resizedWidth, panelWidth);
  EXPECT_EQ(log.resizedHeight, panelHeight);
  // Idle returns 0 while the panel is open.
  EXPECT_EQ(ui->idle(), 0);
  EXPECT_TRUE(log.written.empty()) << "opening tells the host nothing";
}

// The host's factor decides the window's size, announced through ui:resize, and a later factor
// through the options interface opens the panel again at its scale.
TEST_F(UiHost, TheHostsScaleFactorSizesThePanelAndItsChangeResizesIt) {
  HostLog log;
  Offer offer;
  offer.scaleFactor = 2.0f;
  std::unique_ptr<UiInstance> ui = open(log, offer);
  XWindowAttributes attributes{};
  XGetWindowAttributes(host, ui->widget(), &attributes);
  EXPECT_EQ(attributes.width, 2 * panelWidth);
  EXPECT_EQ(attributes.height, 2 * panelHeight);
  EXPECT_EQ(log.resizedWidth, 2 * panelWidth);
  EXPECT_EQ(log.resizedHeight, 2 * panelHeight);
  // The change must be accepted and the new size announced through ui:resize again.
  EXPECT_EQ(ui->changeScaleFactor(1.4f), static_cast<uint32_t>(LV2_OPTIONS_SUCCESS));
  EXPECT_EQ(log.resizedWidth, 483);
  EXPECT_EQ(log.resizedHeight, 321);
  EXPECT_EQ(ui->idle(), 0);
}

TEST_F(UiHost, TheDescriptorIsTheBundlesAndRefusesOtherPlugins) {
  const LV2UI_Descriptor* descriptor = uiBinary().descriptor();
  // The descriptor's URI is uiUri, and an unknown extension gives null.
  EXPECT_STREQ(descriptor->URI, uiUri);
  EXPECT_EQ(descriptor->extension_data("urn:nothing"), nullptr);
  LV2UI_Widget widget = nullptr;
  LV2_Feature parentFeature{LV2_UI__parent, reinterpret_cast<void*>(parent)};
  const LV2_Feature* features[] = {&parentFeature, nullptr};
  // A plugin URI that is not this one gets no instance, even with a parent offered.
  EXPECT_EQ(descriptor->instantiate(descriptor, "urn:another", "", writePort, nullptr, &widget, features), nullptr);
}

// Host values reach the panel's pixels at the UI's next idle; a call in another protocol or size is
// ignored.
TEST_F(UiHost, PortEventsReachThePanelAfterOneIdle) {
  HostLog log;
  auto ui = open(log);
  std::vector<uint32_t> fresh = qpxhostSnapshot({});
  // Waits until the fresh panel matches a picture with no settings, so the changes below start
  // from a known image.
  EXPECT_TRUE(pumpUntil(*ui, [&] { return pixels(*ui) == fresh; }));

  ui->port(PortFeedback, 40.0f);
  ui->port(PortTone, 75.0f);
  ui->port(PortOutput, 20.0f);
  ui->port(PortStereo, 0.0f);
  ui->port(PortLfo, 0.0f);
  double wide = 1.0;
  // An 8-byte value on Mix and a protocol-1 event on Sharpness must both be ignored; the expected
  // picture sets neither of them.
  ui->portEvent(PortMix, sizeof wide, 0, &wide);
  float sharpness = 1.0f;
  ui->portEvent(PortSharpness, sizeof sharpness, 1, &sharpness);
  // One idle and an XSync suffice for the panel to show the new values.
  ui->idle();
  XSync(host, False);
  std::vector<uint32_t> expected =
      qpxhostSnapshot({"--set", "Feedback=40", "--set", "Tone=75", "--set", "Output Level=20", "--set", "Mono/Stereo=0",
                "--set", "Enable Speed=0"});
  EXPECT_TRUE(pixels(*ui) == expected);
  EXPECT_TRUE(log.written.empty()) << "the host's own values go back to nobody";
}

// Every control through real input: the writes name its port, carry values in the port's range and
// units, and drags come between a touch's grab and release.
struct ControlCase {
  const char* what;
  // Port values the host sends first.
  std::vector<std::pair<PortIndex, float>> before;
  // xdotool's arguments; %W is the panel's window.
  std::string input;
  // The set of ports the writes must name. gesture says whether each port also needs one grab and
  // one release.
  std::set<uint32_t> ports;
  bool gesture;
};

// Replaces each %W. The search resumes at the inserted window id, whose digits cannot match "%W".
std::string withWindow(std::string input, Window window) {
  const std::string mark = "%W";
  for (size_t at = input.find(mark); at != std::string::npos; at = input.find(mark, at)) {
    input.replace(at, mark.size(), std::to_string(window));
  }
  return input;
}

// Press, move to the midpoint, move to the end, release, so the panel sees motion with the button
// held; e.g. drag(35, 176, 10, 170) passes through 22, 173.
std::string drag(int x, int y, int toX, int toY) {
  return "mousemove --window %W " + std::to_string(x) + " " + std::to_string(y) + " mousedown 1 mousemove --window %W " +
         std::to_string((x + toX) / 2) + " " + std::to_string((y + toY) / 2) + " mousemove --window %W " +
         std::to_string(toX) + " " + std::to_string(toY) + " mouseup 1";
}

std::string click(int x, int y) { return "mousemove --window %W " + std::to_string(x) + " " + std::to_string(y) + " click 1"; }

bool isWhole(float value) { return value == std::floor(value); }

TEST_F(UiHost, EachControlWritesItsPortInThePortsUnits) {
  const std::pair<PortIndex, float> syncOn{PortSync, 1.0f};
  const std::pair<PortIndex, float> syncOff{PortSync, 0.0f};
  const ControlCase cases[] = {
      {"Feedback knob", {}, drag(35, 176, 10, 170), {PortFeedback}, true},
      {"Feedback knob, wheel", {}, "mousemove --window %W 35 176 click 4", {PortFeedback}, false},
      {"Sharpness knob", {}, drag(85, 176, 60, 170), {PortSharpness}, true},
      {"Tone knob", {}, drag(135, 176, 160, 170), {PortTone}, true},
      {"Speed knob, free", {syncOff}, drag(195, 176, 215, 170), {PortRate}, true},
      {"Speed knob, synchronised", {syncOn}, drag(195, 176, 215, 165), {PortNote}, true},
      {"Output slider", {}, drag(247, 120, 247, 60), {PortOutput}, true},
      {"Mix slider", {}, drag(293, 120, 293, 170), {PortMix}, true},
      {"curve pad", {}, drag(80, 70, 110, 50), {PortTone, PortSharpness}, true},
      {"On button", {}, click(194, 57), {PortLfo}, false},
      {"Mono button", {}, click(194, 97), {PortStereo}, false},
      {"Sync button", {}, click(209, 147), {PortSync}, false},
  };
  // Each case gets a fresh UI and log. The host's values and a 50 ms pump let the panel draw them
  // before input arrives.
  for (const ControlCase& c : cases) {
    SCOPED_TRACE(c.what);
    HostLog log;
    auto ui = open(log);
    for (auto [port, value] : c.before) ui->port(port, value);
    pumpFor(*ui, std::chrono::milliseconds(50));
    xclient::xdotool(withWindow(c.input, ui->widget()));
    std::set<uint32_t> heard;
    EXPECT_TRUE(pumpUntil(*ui, [&] {
      for (const Written& w : log.written) heard.insert(w.port);
      // heard collects across rounds; a gesture needs two touches per port, e.g. four for the
      // curve pad's Tone and Sharpness.
      return heard == c.ports && (!c.gesture || log.touched.size() == 2 * c.ports.size());
    })) << log.written.size() << " writes, " << log.touched.size() << " touches";
    for (const Written& w : log.written) {
      ASSERT_LT(w.port, uint32_t{PortCount});
      ControlKind kind = portTable[w.port].control;
      TypedRange range = portRange(static_cast<PortIndex>(w.port));
      EXPECT_TRUE(w.value >= range.minimum && w.value <= range.maximum) << portTable[w.port].symbol << " " << w.value;
      // Toggles and notes are written as whole numbers.
      if (kind == ControlKind::Toggle || kind == ControlKind::Note) {
        EXPECT_TRUE(isWhole(w.value)) << w.value;
      }
    }
    if (c.gesture) {
      for (uint32_t port : c.ports) {
        auto grab = std::find(log.touched.begin(), log.touched.end(), Touched{port, true});
        auto release = std::find(log.touched.begin(), log.touched.end(), Touched{port, false});
        // Compares the first grab with the first release of the same port.
        EXPECT_TRUE(grab != log.touched.end() && release != log.touched.end() && grab < release)
            << portTable[port].symbol;
      }
    }
    EXPECT_EQ(log.strangeWrites, 0);
  }
}

TEST_F(UiHost, ATypedReadoutWritesTheTypedValue) {
  HostLog log;
  auto ui = open(log);
  pumpFor(*ui, std::chrono::milliseconds(50));
  // A click on the Feedback read-out opens it for typing; "42" then Return writes 42 in the port's
  // percent units.
  xclient::xdotool(withWindow(click(33, 146), ui->widget()));
  pumpFor(*ui, std::chrono::milliseconds(100));
  xclient::xdotool("type --delay 20 42");
  xclient::xdotool("key Return");
  EXPECT_TRUE(pumpUntil(*ui, [&] { return !log.written.empty(); }));
  ASSERT_EQ(log.written.size(), 1u);
  EXPECT_EQ(log.written[0].port, uint32_t{PortFeedback});
  EXPECT_EQ(log.written[0].value, 42.0f);
}

// The menu holds the UI's idle until it closes, so the user's part comes from another thread.
TEST_F(UiHost, TheNoteMenuWritesTheChosenNote) {
  HostLog log;
  auto ui = open(log);
  // With Sync on, the Speed read-out opens the note menu; note 5 is the starting choice.
  ui->port(PortSync, 1.0f);
  ui->port(PortNote, 5.0f);
  pumpFor(*ui, std::chrono::milliseconds(50));
  // Presses Down and Return once the menu is likely open. It is joined before the asserts, so the
  // thread always ends before the test returns.
  std::thread user([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    xclient::xdotool("key --delay 30 Down Return");
  });
  xclient::xdotool(withWindow(std::string("mousemove --window %W ") + speedReadout + " click 1", ui->widget()));
  bool heard = pumpUntil(*ui, [&] { return !log.written.empty(); });
  user.join();
  ASSERT_TRUE(heard);
  EXPECT_EQ(log.written.back().port, uint32_t{PortNote});
  EXPECT_TRUE(isWhole(log.written.back().value));
  // The written note is whole and differs from 5, so the keys changed the choice.
  EXPECT_NE(log.written.back().value, 5.0f);
}

TEST_F(UiHost, WithoutTheTouchFeatureADragOnlyWrites) {
  HostLog log;
  // Parent 0 is replaced by the fixture's window; only the touch feature is withheld.
  auto ui = open(log, {0, false, std::nullopt});
  pumpFor(*ui, std::chrono::milliseconds(50));
  xclient::xdotool(withWindow(drag(35, 176, 10, 170), ui->widget()));
  EXPECT_TRUE(pumpUntil(*ui, [&] { return !log.written.empty(); }));
  EXPECT_TRUE(log.touched.empty());
}

TEST_F(UiHost, TwoUisInOneProcessKeepTheirOwnValuesAndHosts) {
  HostLog firstLog;
  HostLog secondLog;
  // A second host window beside the first, so the two panels do not overlap.
  Window secondParent = makeParent(parentSize);
  auto first = open(firstLog);
  auto second = open(secondLog, {secondParent, true, std::nullopt});
  std::vector<uint32_t> fresh = qpxhostSnapshot({});
  std::vector<uint32_t> changed = qpxhostSnapshot({"--set", "Feedback=90"});
  first->port(PortFeedback, 90.0f);
  // The value sent to the first UI must not show in the second.
  EXPECT_TRUE(pumpUntil({first.get(), second.get()}, [&] { return pixels(*first) == changed && pixels(*second) == fresh; }));
  xclient::xdotool(withWindow(click(194, 97), second->widget()));
  EXPECT_TRUE(pumpUntil({first.get(), second.get()}, [&] { return !secondLog.written.empty(); }));
  // A click on the second panel's Mono button writes only to the second log.
  EXPECT_TRUE(firstLog.written.empty());
  second.reset();
  // Cleaning up one UI leaves the other running.
  EXPECT_EQ(first->idle(), 0);
  // The second parent is destroyed only after its UI is cleaned up.
  XDestroyWindow(host, secondParent);
}

TEST_F(UiHost, AParentDestroyedBeforeCleanupEndsTheUiWithoutAnXError) {
  // Counts X errors for as long as it lives, which covers the UI's cleanup below.
  xclient::XErrorCount count;
  HostLog log;
  auto ui = open(log);
  pumpFor(*ui, std::chrono::milliseconds(50));
  XDestroyWindow(host, parent);
  XSync(host, False);
  // Once its parent is gone, idle must return nonzero.
  EXPECT_TRUE(pumpUntil(*ui, [&] { return ui->idle() != 0; })) << "idle tells the host the window is gone";
  ui.reset();
  XSync(host, False);
  EXPECT_EQ(count.errors(), 0);
}

// A host that wants a top-level window gives no parent and shows and hides the panel.
TEST_F(UiHost, WithoutAParentTheShowInterfaceOpensAndClosesATopLevelWindow) {
  HostLog log;
  // Built directly rather than through open(), which would supply a parent.
  UiInstance ui({0, true, std::nullopt}, log);
  ASSERT_TRUE(ui.made());
  EXPECT_EQ(ui.widget(), 0u);
  EXPECT_NE(ui.idle(), 0) << "nothing is shown before show()";
  EXPECT_EQ(ui.show(), 0);
  EXPECT_EQ(ui.idle(), 0);
  // After show(), a window of the panel's size exists under the root.
  EXPECT_NE(xclient::findWindowOfSize(host, DefaultRootWindow(host), panelWidth, panelHeight), 0u);
  EXPECT_EQ(ui.hide(), 0);
  EXPECT_NE(ui.idle(), 0);
}

TEST_F(UiHost, InstantiateIdleCleanupCyclesLeaveTheServerAndTheFilesAsTheyWere) {
  xclient::XErrorCount count;
  auto cycle = [&] {
    HostLog log;
    auto ui = open(log);
    ui->port(PortFeedback, 10.0f);
    ui->idle();
    ui->idle();
    ui.reset();
    XSync(host, False);
  };
  // One cycle runs before the baseline, so anything the first instance creates once is already
  // counted in it.
  cycle();
  xclient::ServerResources resources = xclient::serverResources(host);
  int files = xclient::openFiles();
  for (int32_t i = 0; i < cycles; i++) cycle();
  // After 100 more cycles, the server's client and resource counts and the process's open files
  // must match the baseline.
  EXPECT_EQ(xclient::serverResources(host).clients, resources.clients);
  EXPECT_EQ(xclient::serverResources(host).resources, resources.resources);
  EXPECT_EQ(xclient::openFiles(), files);
  EXPECT_EQ(count.errors(), 0);
}

}  // namespace

namespace {

// The KeyPress events that reached `window` (sent on by the panel: the test's own window hears
// nothing else of the keyboard).
int32_t keyPressesAt(Display* host, Window window) {
  // XSync first so every event the server sent is in the queue. Draining the queue means each call
  // counts only the presses since the last call.
  XSync(host, False);
  int32_t presses = 0;
  XEvent event;
  while (XCheckWindowEvent(host, window, KeyPressMask, &event)) presses += event.type == KeyPress ? 1 : 0;
  return presses;
}

class UiHostKeys : public UiHost {
 protected:
  void SetUp() override {
    UiHost::SetUp();
    // Returns before selecting input when the base SetUp skipped or failed, since parent may then
    // be 0.
    if (IsSkipped() || HasFatalFailure()) return;
    // The parent hears key presses only from here on.
    XSelectInput(host, parent, StructureNotifyMask | KeyPressMask);
  }
};

// Over a panel with no focused control every key goes to the host's window; a click focuses a knob,
// whose keys are the panel's, each one gesture; a key the knob does not use still reaches the host.
TEST_F(UiHostKeys, KeysReachTheHostUnlessAFocusedControlUsesThem) {
  HostLog log;
  auto ui = open(log);
  pumpFor(*ui, std::chrono::milliseconds(50));
  xclient::xdotool(withWindow("mousemove --window %W 35 176 key space Up", ui->widget()));
  pumpFor(*ui, std::chrono::milliseconds(100));
  // With no control focused, both Space and Up reach the host.
  EXPECT_EQ(keyPressesAt(host, parent), 2) << "the host hears its Space and the Up no control had";
  EXPECT_TRUE(log.written.empty());

  xclient::xdotool(withWindow("mousemove --window %W 35 176 click 1", ui->widget()));
  pumpFor(*ui, std::chrono::milliseconds(100));
  // The click itself is a drag that may move the knob: what follows is the keys' alone.
  log.written.clear();
  log.touched.clear();
  xclient::xdotool("key Up");
  // One Up on the focused knob is one gesture: a grab, one write and a release.
  EXPECT_TRUE(pumpUntil(*ui, [&] { return log.touched.size() == 2; }));
  ASSERT_EQ(log.written.size(), 1u);
  EXPECT_EQ(log.written[0].port, uint32_t{PortFeedback});
  EXPECT_EQ(log.touched, (std::vector<Touched>{{PortFeedback, true}, {PortFeedback, false}}));
  // The focused knob's key does not reach the host.
  EXPECT_EQ(keyPressesAt(host, parent), 0);

  xclient::xdotool("key 5");
  pumpFor(*ui, std::chrono::milliseconds(100));
  EXPECT_EQ(keyPressesAt(host, parent), 1) << "a digit means nothing to a knob";

  xclient::xdotool("key Escape Up");
  pumpFor(*ui, std::chrono::milliseconds(100));
  EXPECT_EQ(log.written.size(), 1u) << "Escape gave the keyboard back";
  // After Escape, Up reaches the host and writes nothing.
  EXPECT_EQ(keyPressesAt(host, parent), 1);
}

// Tab from the Feedback knob reaches its read-out: Enter types into it, Escape leaves it.
TEST_F(UiHostKeys, TabThenEnterTypesAValueIntoTheReadout) {
  HostLog log;
  auto ui = open(log);
  pumpFor(*ui, std::chrono::milliseconds(50));
  xclient::xdotool(withWindow("mousemove --window %W 35 176 click 1", ui->widget()));
  pumpFor(*ui, std::chrono::milliseconds(100));
  log.written.clear();
  log.touched.clear();
  // Tab moves from the knob to its read-out, and Return opens it for typing.
  xclient::xdotool("key Tab Return");
  pumpFor(*ui, std::chrono::milliseconds(100));
  xclient::xdotool("type --delay 20 42");
  // Escape leaves the read-out without writing the typed 42.
  xclient::xdotool("key Escape");
  pumpFor(*ui, std::chrono::milliseconds(100));
  EXPECT_TRUE(log.written.empty());
  xclient::xdotool("key Return");
  pumpFor(*ui, std::chrono::milliseconds(100));
  xclient::xdotool("type --delay 20 42");
  xclient::xdotool("key Return");
  EXPECT_TRUE(pumpUntil(*ui, [&] { return !log.written.empty() && log.touched.size() == 2; }));
  ASSERT_EQ(log.written.size(), 1u);
  EXPECT_EQ(log.written[0].port, uint32_t{PortFeedback});
  EXPECT_EQ(log.written[0].value, 42.0f);
  // Keys used while typing never reach the host.
  EXPECT_EQ(keyPressesAt(host, parent), 0);
}

// The focus ring moved by Tab from the On button to the Mono button, at the normal scale and at
// twice it, as pictures in the build folder to look at: whole device pixels, one colour all round.
TEST_F(UiHostKeys, TheFocusRingIsCrispAtEachScale) {
  for (float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    // Scales 1 and 2 are whole, so the cast keeps them exact for pixel arithmetic.
    auto factor = static_cast<int32_t>(scale);
    // A host window larger than the 400-pixel parent, for the panel at both scales.
    Window big = XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, 700, 500, 0, 0, 0);
    XMapWindow(host, big);
    XSync(host, False);
    HostLog log;
    auto ui = open(log, {big, true, scale});
    pumpFor(*ui, std::chrono::milliseconds(100));
    const Rect on = panel::find(panel::Kind::Button, ParamEnableSpeed)->bounds;
    const Rect mono = panel::find(panel::Kind::Button, ParamMonoStereo)->bounds;
    int32_t width = panelWidth * factor, height = panelHeight * factor;
    // Clicks 2 device pixels inside the On button's top-left corner to focus it.
    xclient::xdotool(withWindow("mousemove --window %W " + std::to_string(on.left * factor + 2) + " " +
                                    std::to_string(on.top * factor + 2) + " click 1",
                                ui->widget()));
    pumpFor(*ui, std::chrono::milliseconds(150));
    std::vector<uint32_t> before = xclient::windowPixels(host, ui->widget(), width, height);
    xclient::xdotool("key Tab");
    std::vector<uint32_t> ringed;
    // Waits until Tab changes the picture, i.e. until the ring has moved.
    EXPECT_TRUE(pumpUntil(*ui, [&] { return (ringed = xclient::windowPixels(host, ui->widget(), width, height)) != before; }));
    ASSERT_EQ(ringed.size(), before.size());
    writePng(std::string(DRAVENHOL_FOCUS_RING_PICTURE) + "-" + std::to_string(factor) + "x.png", ringed, width, height);
    // The ring's top bar: a logical pixel clear of the button, a logical pixel thick.
    int32_t top = (mono.top - 2) * factor;
    // The ring's colour is read at the Mono button's left edge in the top bar. E.g. at factor 2
    // the bar spans rows (top-2)*2 and the row after, from (left-2)*2 to (right+2)*2.
    uint32_t ring = ringed[static_cast<size_t>(top * width + mono.left * factor)];
    for (int32_t x = (mono.left - 2) * factor; x < (mono.right + 2) * factor; x++) {
      for (int32_t y = top; y < top + factor; y++) EXPECT_EQ(ringed[static_cast<size_t>(y * width + x)], ring) << x << "," << y;
    }
    // The ring's pixel must differ from the same pixel before Tab.
    EXPECT_NE(ring, before[static_cast<size_t>(top * width + mono.left * factor)]);
    // The UI is cleaned up while its parent still exists.
    ui.reset();
    XDestroyWindow(host, big);
  }
}

}  // namespace
