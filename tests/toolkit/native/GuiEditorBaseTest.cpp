/*
 * Tests the editor base against a scripted display and an effect whose host callback only records
 * opcodes. A file-scope pointer lets the plain callback reach the fixture's recorder, so it must
 * be set before the editor sends any request and cleared when the fixture ends. The editor gets
 * the display's window as its parent without an attach call, which gives it the display's clock
 * and paint queue. Tests that need a frame create and delete it themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "editor/GuiEditorBase.h"
#include "platform/scripted/ScriptedDisplay.h"
#include "plugin/ExtendedEffectBase.h"
#include "toolkit/Frame.h"

namespace {

// The host: records the opcodes it is sent and runs `onIdle` inside its idle request.
struct RecordingHost {
  std::vector<int32_t> opcodes;
  std::function<void()> onIdle;
};
// Each fixture sets this to its own recorder, and the callback dereferences it without a check, so
// no request may reach the host outside a fixture's lifetime.
RecordingHost* host = nullptr;

intptr_t recordingHostCallback(EffectRecord*, int32_t opcode, int32_t, int32_t, void*, float) {
  host->opcodes.push_back(opcode);
  if (opcode == HOST_IDLE && host->onIdle) host->onIdle();
  // Every opcode is recorded before idle is handled, so any request an onIdle sends is recorded
  // after its HOST_IDLE. Only the version query gets a nonzero answer, a fixed number.
  return opcode == HOST_VERSION ? 2400 : 0;
}

// An effect whose editor's requests reach the recording host as the module's would.
class SilentEffect : public ExtendedEffectBase, public EditedEffect {
 public:
  SilentEffect() : ExtendedEffectBase(recordingHostCallback, 1, 1) {}
  void processAdding(float**, float**, int32_t) override {}
  float parameterValue(int32_t) override { return 0.0f; }
  uint32_t takeHostChanges() override { return 0; }
  // These forward to the base's host calls, so each edit gesture becomes exactly one recorded
  // opcode, as the edit-gesture test counts.
  void setParameterByUser(int32_t index, float value) override { setParamValueNotifyHost(index, value); }
  void beginEdit(int32_t index) override { hostBeginEdit(index); }
  void endEdit(int32_t index) override { hostEndEdit(index); }
  void requestHostIdle() override { ExtendedEffectBase::requestHostIdle(); }
};

class CountingEditor : public GuiEditorBase {
 public:
  using GuiEditorBase::GuiEditorBase;
  void refreshControls() override { refreshes++; }
  void idleTick() override {
    idleTicks++;
    GuiEditorBase::idleTick();
  }
  int32_t refreshes = 0;
  int32_t idleTicks = 0;
};

class EditorFixture : public testing::Test {
 protected:
  EditorFixture() {
    host = &recorder;
    display.setTicks(1000);
    editor = new CountingEditor(&effect);
    // Attached as far as the pump is concerned: its clock and paint queue are the display's.
    editor->parentWindow = display.window();
    // Drops whatever the editor's construction sent, so each test counts only the opcodes it
    // causes itself.
    recorder.opcodes.clear();
  }
  ~EditorFixture() override {
    delete editor;
    host = nullptr;
  }

  // Counts the HOST_IDLE entries among all recorded opcodes.
  int32_t hostIdles() const { return static_cast<int32_t>(std::count(recorder.opcodes.begin(), recorder.opcodes.end(), HOST_IDLE)); }

  RecordingHost recorder;
  headless::Display display{50, 50};
  SilentEffect effect;
  CountingEditor* editor;
};

TEST_F(EditorFixture, ConstructionLeavesTheEditorDetached) {
  CountingEditor fresh(&effect);
  EXPECT_EQ(fresh.currentTicks(), 0u) << "before the first attach no display answers for the clock";
  EXPECT_EQ(fresh.frame, nullptr);
  EXPECT_EQ(fresh.parentWindow, nullptr);
}

TEST_F(EditorFixture, OleIsReleasedAsOftenAsItWasInitialised) {
  int32_t balance = display.oleInitBalance();
  // A null effect is enough here: the test only checks that building and destroying an editor and
  // a frame leaves the display's initialisation balance unchanged.
  delete new CountingEditor(nullptr);
  delete new Frame({0, 0, 10, 10}, display.window(), nullptr);
  EXPECT_EQ(display.oleInitBalance(), balance);
}

// Each host instance chooses the mode for its own editor; another editor keeps its own.
TEST_F(EditorFixture, KnobModeIsEachEditorsOwnAndReadThroughItsFrame) {
  CountingEditor other(nullptr);
  Frame mine({0, 0, 1, 1}, nullptr, editor), theirs({0, 0, 1, 1}, nullptr, &other);
  // Returns 1 and stores 2 for this editor only. Each frame reads the mode of the editor it was
  // given, so the other frame reads 0 until its own editor chooses 1.
  EXPECT_EQ(editor->chooseKnobMode(2), 1);
  EXPECT_EQ(mine.knobModeSetting(), 2);
  EXPECT_EQ(theirs.knobModeSetting(), 0);
  EXPECT_EQ(other.chooseKnobMode(1), 1);
  EXPECT_EQ(mine.knobModeSetting(), 2);
  EXPECT_EQ(theirs.knobModeSetting(), 1);
}

TEST_F(EditorFixture, WheelBeforeAttachIsNotUsed) { EXPECT_FALSE(editor->wheelMoved(1.0f)); }

TEST_F(EditorFixture, WithAFrameTheWheelAndDrawNowReachIt) {
  editor->frame = new Frame({0, 0, 20, 20}, display.window(), editor);
  struct Wheeled : View {
    using View::View;
    bool onWheelTurn(Canvas*, Point, float distance) override { return distance > 0; }
  };
  editor->frame->appendView(new Wheeled({0, 0, 20, 20}));
  display.placePointer({5, 5});
  // The pointer at 5,5 lies inside the view, so the wheel reaches it. The view accepts only
  // positive distances, so -1 is reported as unused.
  EXPECT_TRUE(editor->wheelMoved(1.0f));
  EXPECT_FALSE(editor->wheelMoved(-1.0f));
  editor->drawNow(nullptr);
  EXPECT_FALSE(editor->frame->firstPaintPending);
  // The test made this frame, so it deletes it and clears the pointer before the fixture deletes
  // the editor.
  delete editor->frame;
  editor->frame = nullptr;
}

TEST_F(EditorFixture, BoundsPointerIsTheSameOnEveryCall) {
  EditorRect* first = nullptr;
  EditorRect* second = nullptr;
  // Returns 1. The second call must hand back the same address, and that rectangle's size must
  // match the editor's bounds.
  EXPECT_EQ(editor->reportBounds(&first), 1);
  editor->reportBounds(&second);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->right - first->left, editor->bounds.right - editor->bounds.left) << "a closed editor, at 1x";
  EXPECT_EQ(first->bottom - first->top, editor->bounds.bottom - editor->bounds.top);
}

TEST_F(EditorFixture, AttachRequestsARefreshAndAParameterChangeOnlyMarksOne) {
  // A parameter change only raises the pending mark; refreshControls is not called yet.
  editor->parameterChanged(3, 0.5f);
  EXPECT_EQ(editor->refreshPending, 1);
  EXPECT_EQ(editor->refreshes, 0);
  // An idle tick runs between the change and the attach, so the mark read afterwards is the one
  // left after attaching.
  editor->idleTick();
  int parent = 0;
  EXPECT_EQ(editor->attachWindow(&parent), 0);
  EXPECT_EQ(editor->parentWindow, &parent);
  EXPECT_EQ(editor->refreshPending, 1);
}

TEST_F(EditorFixture, EditGesturesReachTheHostThroughTheFramesEditor) {
  Frame frame({0, 0, 1, 1}, nullptr, editor);
  frame.beginParameterEdit(4);
  frame.endParameterEdit(4);
  EXPECT_EQ(recorder.opcodes.size(), 2u);
  // A frame with no owner has nowhere to send the gesture, so the opcode count stays at 2.
  Frame orphan({0, 0, 1, 1}, nullptr, nullptr);
  orphan.beginParameterEdit(4);
  EXPECT_EQ(recorder.opcodes.size(), 2u);
}

}  // namespace
