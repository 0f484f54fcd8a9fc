/*
 * Drives the built module through TestHost as a host would, with each editor opened on a scripted
 * headless display. snapshot copies every pixel row by row, so a test can tell a painted panel
 * from a blank one and a settled panel from a changed one. The tests cover opening and painting,
 * idles that draw nothing until a value changes, drops the window takes but no view keeps, native
 * objects released on close, two editors sharing one display, and reopening after the host's
 * display is gone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/TestHost.h"
#include "core/Parameters.h"
#include "editor/PanelLayout.h"
#include "platform/scripted/ScriptedDisplay.h"
#include "plugin/EditorRect.h"
#include "plugin/Opcodes.h"

namespace {

// The built module's editor, opened the way a host opens it: on the host's own display.
class ModuleEditor : public testing::Test {
 protected:
  std::vector<uint32_t> snapshot(const headless::Display& display) {
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < display.height(); y++) {
      for (int32_t x = 0; x < display.width(); x++) pixels.push_back(display.pixel(x, y));
    }
    return pixels;
  }

  TestHost host;
};

TEST_F(ModuleEditor, OpensOnTheHostsDisplayAndPaintsThePanel) {
  // The display is sized from the rectangle the module reports, and the blank snapshot is taken
  // before opening so that the paint shows as a difference.
  HostedEffect effect(host.entry(), host);
  EditorRect* rect = nullptr;
  ASSERT_EQ(effect.dispatch(OP_EDITOR_GET_RECT, 0, 0, &rect), 1);
  headless::Display display(rect->right, rect->bottom);
  std::vector<uint32_t> blank = snapshot(display);
  EXPECT_EQ(effect.dispatch(OP_EDITOR_OPEN, 0, 0, display.window()), 1);
  ASSERT_EQ(display.children().size(), 1u);
  EXPECT_EQ(display.childTitle(display.children()[0]), "Window");
  // paintAll returns how many windows it painted, as these tests read it: one here, two with two
  // editors, none when nothing needs painting.
  EXPECT_EQ(display.paintAll(), 1);
  EXPECT_NE(snapshot(display), blank);
  effect.dispatch(OP_EDITOR_CLOSE);
  EXPECT_TRUE(display.children().empty());
}

// An idle left open all evening must cost next to nothing: with nothing changed it asks for no
// paint and draws no pixel, while a host's change still shows at the very next idle.
TEST_F(ModuleEditor, AnIdleWithNothingChangedDrawsNothingAndAChangeShowsAtTheNext) {
  HostedEffect effect(host.entry(), host);
  headless::Display display(panel::width, panel::height);
  effect.dispatch(OP_EDITOR_OPEN, 0, 0, display.window());
  // Two paints with an idle between them let the editor settle before the quiet idles are counted;
  // the touched-pixel count restarts from zero just below.
  display.paintAll();
  effect.dispatch(OP_EDITOR_IDLE);
  display.paintAll();
  std::vector<uint32_t> settled = snapshot(display);
  display.resetTouchedPixels();
  for (int32_t i = 0; i < 5; i++) {
    effect.dispatch(OP_EDITOR_IDLE);
    EXPECT_EQ(display.paintAll(), 0) << "idle " << i;
  }
  EXPECT_EQ(display.touchedPixels(), 0);
  EXPECT_EQ(snapshot(display), settled);

  // The new value lies on the other side of 0.5 from the current one, so it always differs: 0.7
  // becomes 0.1 and 0.2 becomes 0.9.
  effect.setParam(ParamFeedback, effect.param(ParamFeedback) > 0.5f ? 0.1f : 0.9f);
  effect.dispatch(OP_EDITOR_IDLE);
  display.paintAll();
  EXPECT_GT(display.touchedPixels(), 0);
  EXPECT_NE(snapshot(display), settled);
  effect.dispatch(OP_EDITOR_CLOSE);
}

TEST_F(ModuleEditor, ItsWindowTakesDropsThatNoViewOfThePanelKeeps) {
  HostedEffect effect(host.entry(), host);
  headless::Display display(panel::width, panel::height);
  effect.dispatch(OP_EDITOR_OPEN, 0, 0, display.window());
  ASSERT_EQ(display.children().size(), 1u);
  EXPECT_TRUE(display.acceptsDrops(display.children()[0]));
  // A corner, an inner point and the far corner: the window accepts drops, yet every drop is
  // refused.
  for (Point where : {Point{5, 5}, Point{160, 100}, Point{panel::width - 1, panel::height - 1}}) {
    EXPECT_FALSE(display.dropFiles(where, {"/tmp/take.wav"}));
    EXPECT_FALSE(display.dropText(where, "take this"));
  }
  effect.dispatch(OP_EDITOR_CLOSE);
}

TEST_F(ModuleEditor, ItsPumpRunsOnTheDisplaysClock) {
  HostedEffect effect(host.entry(), host);
  headless::Display display(panel::width, panel::height);
  effect.dispatch(OP_EDITOR_OPEN, 0, 0, display.window());
  display.setTicks(5000);
  int32_t before = display.watchedLiveObjects();
  EXPECT_GT(before, 0) << "the module's frame window counts among the display's objects";
  effect.dispatch(OP_EDITOR_IDLE);
  effect.dispatch(OP_EDITOR_CLOSE);
  EXPECT_LT(display.watchedLiveObjects(), before);
}

TEST_F(ModuleEditor, TwoEditorsShareOneDisplayAndCloseInEitherOrder) {
  // Each pass builds fresh effects and a fresh display, and closes the editors in the opposite
  // order from the pass before.
  for (bool firstClosesFirst : {true, false}) {
    HostedEffect first(host.entry(), host);
    HostedEffect second(host.entry(), host);
    headless::Display display(panel::width, panel::height);
    first.dispatch(OP_EDITOR_OPEN, 0, 0, display.window());
    second.dispatch(OP_EDITOR_OPEN, 0, 0, display.window());
    EXPECT_EQ(display.children().size(), 2u);
    EXPECT_EQ(display.paintAll(), 2);
    (firstClosesFirst ? first : second).dispatch(OP_EDITOR_CLOSE);
    EXPECT_EQ(display.children().size(), 1u);
    // Invalidating the whole panel forces a repaint, so the count shows which editors still paint.
    display.invalidate({0, 0, panel::width, panel::height});
    EXPECT_EQ(display.paintAll(), 1) << "the other editor still paints";
    (firstClosesFirst ? second : first).dispatch(OP_EDITOR_CLOSE);
    EXPECT_TRUE(display.children().empty());
  }
}

// A host may tear its window down before it closes the editor. The editor must let go of the lost
// window (what it freed the sanitizer builds check) and open again on the host's next one.
TEST_F(ModuleEditor, AnEditorWhoseDisplayWentOpensAgainOnTheNextOne) {
  HostedEffect effect(host.entry(), host);
  {
    // The display, and with it the window the editor sits in, is destroyed at the end of this
    // block while the editor is still open.
    headless::Display display(panel::width, panel::height);
    ASSERT_EQ(effect.dispatch(OP_EDITOR_OPEN, 0, 0, display.window()), 1);
  }
  // Idle and close still run against the editor whose window is gone.
  effect.dispatch(OP_EDITOR_IDLE);
  effect.dispatch(OP_EDITOR_CLOSE);

  headless::Display next(panel::width, panel::height);
  std::vector<uint32_t> blank = snapshot(next);
  EXPECT_EQ(effect.dispatch(OP_EDITOR_OPEN, 0, 0, next.window()), 1);
  ASSERT_EQ(next.children().size(), 1u);
  EXPECT_EQ(next.paintAll(), 1);
  EXPECT_NE(snapshot(next), blank);
  effect.dispatch(OP_EDITOR_CLOSE);
  EXPECT_TRUE(next.children().empty());
}

}  // namespace
