#include <gtest/gtest.h>

#include "editor/PanelLayout.h"
#include "editor/PluginEditor.h"
#include "effect/PluginEffect.h"
#include "platform/win32/testing/HostDragDrop.h"
#include "platform/win32/testing/HostWindow.h"
#include "platform/win32/testing/UserInput.h"
#include "platform/win32/testing/WindowDiagnostics.h"

#include "plugin/Opcodes.h"
#include "toolkit/DropTakingView.h"
#include "toolkit/Frame.h"

// The plug-in's own editor in a real window, with a view that takes drops added to its panel: no view
// of the panel takes drops, so only a test view shows whether the frame offers them.
namespace {

intptr_t quietHost(EffectRecord*, int32_t opcode, int32_t, int32_t, void*, float) {
  return opcode == HOST_VERSION ? 2400 : 0;
}

TEST(EditorDrop, TheAboutScreenMakesTheFrameRefuseDropsUntilItCloses) {
  win32::HostWindow window(400, 300);
  PluginEffect effect(quietHost);
  effect.dispatch(OP_EDITOR_OPEN, 0, 0, window.window(), 0.0f);
  win32::bringToFront(window.window());
  Frame* frame = static_cast<PluginEditor*>(effect.editor())->frame;
  // Below the about screen's button, over the lower controls.
  auto* taker = new DropTakingView({0, 40, panel::width, panel::height});
  frame->appendView(taker);
  Point origin = win32::clientOrigin(window.window());
  auto dropText = [&] {
    win32::placeCursor({origin.x + 100, origin.y + 100});
    win32::DraggedData data({true, std::string("a", 2), false, {}});
    win32::RegisteredDropTarget target(frame->window);
    target.enter(data, win32::DragKeyLeftButton);
    return target.drop(data, win32::DragKeyLeftButton);
  };
  auto clickAt = [&](Point inEditor) {
    win32::UserInput input;
    input.click({origin.x + inEditor.x, origin.y + inEditor.y}).pause(100);
    input.start();
    input.finish();
  };

  EXPECT_EQ(dropText(), win32::DropEffectCopy);
  clickAt({260, 16});
  ASSERT_NE(frame->modalView(), nullptr) << "the about screen is up";
  EXPECT_EQ(dropText(), win32::DropEffectNone);
  clickAt({100, 100});
  ASSERT_EQ(frame->modalView(), nullptr);
  EXPECT_EQ(dropText(), win32::DropEffectCopy);
  EXPECT_EQ(taker->drops.size(), 2u);
  effect.dispatch(OP_EDITOR_CLOSE, 0, 0, nullptr, 0.0f);
}

}  // namespace
