/*
 * Drives the built effect's editor with real Windows pointer and key input and checks what reaches
 * the host. Each fixture opens the editor in a 400x300 host window, brings it to the front, pumps
 * messages and idles, then clears the recorded events and automations, so a test sees only what
 * its own input caused. A test scripts moves, clicks, keys and pauses in a UserInput, runs it,
 * then idles again so the editor's replies arrive before the checks. GestureHost keeps begin,
 * automate and end as strings in the order the editor sends them; the lifetime test instead
 * compares GDI and USER object counts across a hundred opens and closes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosting/EditLog.h"
#include "support/TestHost.h"
#include "support/PanelPoints.h"
#include "platform/win32/testing/HostWindow.h"
#include "platform/win32/testing/UserInput.h"
#include "platform/win32/testing/WindowDiagnostics.h"

#include "plugin/EditorRect.h"
#include "plugin/Opcodes.h"

// The built DLL's editor in a real top-level window, used with real pointer and key input, as a
// musician uses it in a host.
namespace {

constexpr uint8_t virtualKeyReturn = 0x0D;
constexpr uint8_t virtualKeyDown = 0x28;

// Records the edit gestures and automation the editor sends, as "begin 0", "automate 0", "end 0".
class GestureHost : public TestHost {
 public:
  // The base call comes first so that `automations` keeps the index and value that lastValueOf
  // reads; only then is the event string logged.
  void automate(int32_t index, float value) override {
    TestHost::automate(index, value);
    events.push_back(edit_log::automate(index));
  }
  void beginEdit(int32_t index) override { events.push_back(edit_log::begin(index)); }
  void endEdit(int32_t index) override { events.push_back(edit_log::end(index)); }
  // Walks the automations from newest to oldest, so it gives the last value sent for `index`, or
  // -1 when that index was never automated.
  float lastValueOf(int32_t index) const {
    for (auto it = automations.rbegin(); it != automations.rend(); ++it) {
      if (it->index == index) return it->value;
    }
    return -1.0f;
  }
  std::vector<std::string> events;
};

class EditorWindow : public testing::Test {
 protected:
  // `host` is declared before `effect`, so it is built before `effect` takes its entry and a
  // reference to it.
  EditorWindow() : effect(host.entry(), host), window(400, 300) {
    effect.start(44100.0f, 512);
    effect.dispatch(OP_EDITOR_OPEN, 0, 0, window.window());
    win32::bringToFront(window.window());
    // The pump and the idle let whatever opening the editor sends arrive before the clears below
    // drop it.
    win32::pumpMessagesFor(300);
    idle();
    host.events.clear();
    host.automations.clear();
  }
  ~EditorWindow() override { effect.dispatch(OP_EDITOR_CLOSE); }

  // Five rounds of an idle dispatch followed by a message pump, so that updates which take more
  // than one round still land before a check.
  void idle() {
    for (int i = 0; i < 5; i++) {
      effect.dispatch(OP_EDITOR_IDLE);
      win32::pumpMessages();
    }
  }
  // With the client origin at (500, 200), the editor point (247, 60) becomes (747, 260) on screen.
  Point onScreen(Point inEditor) {
    Point origin = win32::clientOrigin(window.window());
    return {origin.x + inEditor.x, origin.y + inEditor.y};
  }
  // start and finish play the whole script before the idle rounds run.
  void run(win32::UserInput& input) {
    input.start();
    input.finish();
    idle();
  }

  GestureHost host;
  HostedEffect effect;
  win32::HostWindow window;
};

TEST_F(EditorWindow, DraggingTheFeedbackKnobSendsOneGestureWithItsAutomation) {
  win32::UserInput input;
  const Point knob = middleOf(panel::Kind::Knob, ParamFeedback);
  input.moveTo(onScreen(knob)).pause(50).press(win32::Button::Left).pause(100);
  // Six steps of 2 pixels right and 6 up, ending 12 right and 36 above the knob's middle.
  for (int step = 1; step <= 6; step++) input.moveTo(onScreen({knob.x + 2 * step, knob.y - 6 * step})).pause(60);
  input.release(win32::Button::Left).pause(100);
  run(input);
  // At least a begin, one automate and an end.
  ASSERT_GE(host.events.size(), 3u);
  EXPECT_EQ(host.events.front(), "begin 0");
  EXPECT_EQ(host.events.back(), "end 0");
  EXPECT_EQ(effect.param(0), host.lastValueOf(0));
}

// Windows reports no movement for a click that holds still, yet the slider's handle jumps under the
// pointer all the same, within one edit.
TEST_F(EditorWindow, AClickOnTheOutputSliderPutsItsHandleThereAsOneGesture) {
  // Starting from 0 makes the handle's jump to the click's point show as a value above 0.8.
  effect.setParam(5, 0.0f);
  idle();
  win32::UserInput input;
  input.click(onScreen({247, 60})).pause(100);
  run(input);
  ASSERT_GE(host.events.size(), 3u);
  EXPECT_EQ(host.events.front(), "begin 5");
  EXPECT_EQ(host.events.back(), "end 5");
  EXPECT_GT(effect.param(5), 0.8f);
}

struct ButtonCase {
  const char* name;
  Point at;
  int32_t param;
};

class EditorButtons : public EditorWindow, public testing::WithParamInterface<ButtonCase> {};

// Lit is mono for the Mono button, so each click flips its parameter as the host sees it.
TEST_P(EditorButtons, AClickFlipsTheParameter) {
  const ButtonCase& c = GetParam();
  float before = effect.param(c.param);
  win32::UserInput input;
  input.click(onScreen(c.at)).pause(100);
  run(input);
  // A value above 0.5 must become 0, any other must become 1: 0.0 before means 1.0 after.
  EXPECT_EQ(effect.param(c.param), before > 0.5f ? 0.0f : 1.0f) << c.name;
  EXPECT_EQ(host.lastValueOf(c.param), effect.param(c.param));
}

INSTANTIATE_TEST_SUITE_P(Panel, EditorButtons,
                         testing::Values(ButtonCase{"Mono", middleOf(panel::Kind::Button, ParamMonoStereo), 8},
                                         ButtonCase{"Sync", middleOf(panel::Kind::Button, ParamSync), 3},
                                         ButtonCase{"On", middleOf(panel::Kind::Button, ParamEnableSpeed), 7}));

TEST_F(EditorWindow, AValueTypedIntoAReadoutSetsItsParameter) {
  win32::UserInput input;
  // The pauses give the readout time to open its text field and to take the typed text before
  // Return.
  input.click(onScreen(middleOf(panel::Kind::Readout, ParamFeedback))).pause(300).type("42").pause(200).key(virtualKeyReturn).pause(200);
  run(input);
  EXPECT_FLOAT_EQ(effect.param(0), 0.42f);
}

TEST_F(EditorWindow, TheSpeedMenuPicksANoteWhileSyncIsOn) {
  // Sync is parameter 3, as in the Sync button case, and the menu is only checked while it is on.
  effect.setParam(3, 1.0f);
  idle();
  win32::UserInput input;
  input.click(onScreen(middleOf(panel::Kind::Readout, ParamSpeed))).pause(800);
  for (int i = 0; i < 4; i++) input.key(virtualKeyDown).pause(150);
  input.key(virtualKeyReturn).pause(200);
  run(input);
  EXPECT_FLOAT_EQ(effect.param(4), 3 * 0.05882353f) << "the fourth note, 1/8";
}

TEST_F(EditorWindow, TheAboutScreenOpensAndClosesWithoutTouchingParameters) {
  win32::UserInput input;
  // One click opens the about screen and a second one, away from its button, closes it.
  input.click(onScreen({260, 16})).pause(200).click(onScreen({100, 100})).pause(200);
  run(input);
  EXPECT_TRUE(host.automations.empty());
}

TEST(EditorWindowLifetime, OpeningAndClosingAHundredTimesKeepsTheGuiObjectCountsFlat) {
  TestHost host;
  HostedEffect effect(host.entry(), host);
  win32::HostWindow window(400, 300);
  // One open and close before measuring, so objects made only on the first open stay out of the
  // comparison.
  effect.dispatch(OP_EDITOR_OPEN, 0, 0, window.window());
  effect.dispatch(OP_EDITOR_CLOSE);
  win32::GuiObjects before = win32::guiObjects();
  // Each round opens, pumps, idles and closes; equal counts after 100 rounds mean no round leaves
  // an object behind.
  for (int i = 0; i < 100; i++) {
    effect.dispatch(OP_EDITOR_OPEN, 0, 0, window.window());
    win32::pumpMessages();
    effect.dispatch(OP_EDITOR_IDLE);
    effect.dispatch(OP_EDITOR_CLOSE);
  }
  win32::GuiObjects after = win32::guiObjects();
  EXPECT_EQ(after.gdi, before.gdi);
  EXPECT_EQ(after.user, before.user);
}

}  // namespace
