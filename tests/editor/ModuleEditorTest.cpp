#include <gtest/gtest.h>

#include <vector>

#include "TestHost.h"
#include "platform/headless/testing/TestDisplay.h"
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
  HostedEffect effect(host.entry(), host);
  EditorRect* rect = nullptr;
  ASSERT_EQ(effect.dispatch(OP_EDITOR_GET_RECT, 0, 0, &rect), 1);
  headless::Display display(rect->right, rect->bottom);
  std::vector<uint32_t> blank = snapshot(display);
  EXPECT_EQ(effect.dispatch(OP_EDITOR_OPEN, 0, 0, display.window()), 1);
  ASSERT_EQ(display.children().size(), 1u);
  EXPECT_EQ(display.childTitle(display.children()[0]), "Window");
  EXPECT_EQ(display.paintAll(), 1);
  EXPECT_NE(snapshot(display), blank);
  effect.dispatch(OP_EDITOR_CLOSE);
  EXPECT_TRUE(display.children().empty());
}

TEST_F(ModuleEditor, ItsWindowTakesDropsThatNoViewOfThePanelKeeps) {
  HostedEffect effect(host.entry(), host);
  headless::Display display(322, 214);
  effect.dispatch(OP_EDITOR_OPEN, 0, 0, display.window());
  ASSERT_EQ(display.children().size(), 1u);
  EXPECT_TRUE(display.acceptsDrops(display.children()[0]));
  for (Point where : {Point{5, 5}, Point{160, 100}, Point{321, 213}}) {
    EXPECT_FALSE(display.dropFiles(where, {"/tmp/take.wav"}));
    EXPECT_FALSE(display.dropText(where, "take this"));
  }
  effect.dispatch(OP_EDITOR_CLOSE);
}

TEST_F(ModuleEditor, ItsPumpRunsOnTheDisplaysClock) {
  HostedEffect effect(host.entry(), host);
  headless::Display display(322, 214);
  effect.dispatch(OP_EDITOR_OPEN, 0, 0, display.window());
  display.setTicks(5000);
  int32_t before = display.watchedLiveObjects();
  EXPECT_GT(before, 0) << "the module's frame window counts among the display's objects";
  effect.dispatch(OP_EDITOR_IDLE);
  effect.dispatch(OP_EDITOR_CLOSE);
  EXPECT_LT(display.watchedLiveObjects(), before);
}

TEST_F(ModuleEditor, TwoEditorsShareOneDisplayAndCloseInEitherOrder) {
  for (bool firstClosesFirst : {true, false}) {
    HostedEffect first(host.entry(), host);
    HostedEffect second(host.entry(), host);
    headless::Display display(322, 214);
    first.dispatch(OP_EDITOR_OPEN, 0, 0, display.window());
    second.dispatch(OP_EDITOR_OPEN, 0, 0, display.window());
    EXPECT_EQ(display.children().size(), 2u);
    EXPECT_EQ(display.paintAll(), 2);
    (firstClosesFirst ? first : second).dispatch(OP_EDITOR_CLOSE);
    EXPECT_EQ(display.children().size(), 1u);
    display.invalidate({0, 0, 322, 214});
    EXPECT_EQ(display.paintAll(), 1) << "the other editor still paints";
    (firstClosesFirst ? second : first).dispatch(OP_EDITOR_CLOSE);
    EXPECT_TRUE(display.children().empty());
  }
}

TEST_F(ModuleEditor, AnEditorStillOpenWhenTheDisplayGoesIsFreedWithItsEffect) {
  HostedEffect effect(host.entry(), host);
  {
    headless::Display display(322, 214);
    effect.dispatch(OP_EDITOR_OPEN, 0, 0, display.window());
  }
  effect.dispatch(OP_EDITOR_IDLE);
  effect.dispatch(OP_EDITOR_CLOSE);
}

}  // namespace
