#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "editor/GuiEditorBase.h"
#include "platform/headless/HeadlessDisplay.h"
#include "plugin/ExtendedEffectBase.h"
#include "toolkit/Frame.h"

namespace {

// The host: records the opcodes it is sent and runs `onIdle` inside its idle request.
struct RecordingHost {
  std::vector<int32_t> opcodes;
  std::function<void()> onIdle;
};
RecordingHost* host = nullptr;

intptr_t recordingHostCallback(EffectRecord*, int32_t opcode, int32_t, int32_t, void*, float) {
  host->opcodes.push_back(opcode);
  if (opcode == HOST_IDLE && host->onIdle) host->onIdle();
  return opcode == HOST_VERSION ? 2400 : 0;
}

// An effect whose editor's requests reach the recording host as the module's would.
class SilentEffect : public ExtendedEffectBase, public EditedEffect {
 public:
  SilentEffect() : ExtendedEffectBase(recordingHostCallback, 1, 1) {}
  void processAdding(float**, float**, int32_t) override {}
  float parameterValue(int32_t) override { return 0.0f; }
  uint32_t takeHostChanges() override { return 0; }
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
    recorder.opcodes.clear();
  }
  ~EditorFixture() override {
    delete editor;
    host = nullptr;
  }

  int32_t hostIdles() const { return static_cast<int32_t>(std::count(recorder.opcodes.begin(), recorder.opcodes.end(), HOST_IDLE)); }

  RecordingHost recorder;
  headless::Display display{50, 50};
  SilentEffect effect;
  CountingEditor* editor;
};

TEST_F(EditorFixture, ConstructionStartsThePumpAtTheCurrentTick) {
  CountingEditor fresh(&effect);
  EXPECT_EQ(fresh.nextIdleTicks, 0u) << "before the first attach no display answers for the clock";
  EXPECT_EQ(fresh.frame, nullptr);
  EXPECT_EQ(fresh.parentWindow, nullptr);
}

TEST_F(EditorFixture, OleIsReleasedAsOftenAsItWasInitialised) {
  int32_t balance = display.oleInitBalance();
  delete new CountingEditor(nullptr);
  delete new Frame({0, 0, 10, 10}, display.window(), nullptr);
  EXPECT_EQ(display.oleInitBalance(), balance);
}

TEST_F(EditorFixture, ThePumpRunsAtOnceThenSleepsThroughEarlyCalls) {
  editor->pumpIdle();
  EXPECT_EQ(editor->idleTicks, 1);
  EXPECT_EQ(hostIdles(), 1);
  EXPECT_EQ(editor->nextIdleTicks, 1100u);
  uint32_t slept = display.totalSleptMillis();
  display.advanceTicks(10);
  editor->pumpIdle();
  EXPECT_EQ(display.totalSleptMillis(), slept + 4);
  EXPECT_EQ(editor->idleTicks, 1);
  EXPECT_EQ(hostIdles(), 1);
  EXPECT_EQ(editor->nextIdleTicks, 1100u);
}

TEST_F(EditorFixture, ACallWithinFiftyMillisecondsOfTheDeadlineDoesTheWorkFromItsSleptTime) {
  editor->pumpIdle();
  display.setTicks(1060);
  editor->pumpIdle();
  EXPECT_EQ(editor->idleTicks, 2);
  EXPECT_EQ(hostIdles(), 2);
  EXPECT_EQ(editor->nextIdleTicks, 1064u + 100u);
}

TEST_F(EditorFixture, TheBoundaryIsFiftyMillisecondsBeforeTheDeadlineAfterTheSleep) {
  editor->pumpIdle();
  display.setTicks(1045);  // 1049 after the sleep: one short of the window
  editor->pumpIdle();
  EXPECT_EQ(editor->idleTicks, 1);
  display.setTicks(1046);  // 1050 after the sleep
  editor->pumpIdle();
  EXPECT_EQ(editor->idleTicks, 2);
}

// The 32-bit tick count wraps after about 49.7 days; the pump keeps its rhythm across the wrap and
// never waits for the count to catch up with a deadline set before it.
TEST_F(EditorFixture, ThePumpKeepsItsRhythmWhenTheTickCountWraps) {
  struct Case {
    uint32_t ranAt;
    uint32_t calledAt;
    bool works;
  };
  const Case cases[] = {
      {0xFFFFFFF0u, 0x00000010u, false},  // after the wrap, 68 ms before the deadline at 0x54
      {0xFFFFFFF0u, 0x00000030u, true},   // within 50 ms of it once the early call has slept
      {0xFFFFFF00u, 0x00000005u, true},   // long past a deadline set before the wrap
      {0xFFFFFFC0u, 0xFFFFFFD0u, false},  // before the wrap, early, with the deadline beyond it
  };
  for (const Case& c : cases) {
    display.setTicks(c.ranAt);
    editor->nextIdleTicks = c.ranAt;
    editor->pumpIdle();
    int32_t before = editor->idleTicks;
    display.setTicks(c.calledAt);
    editor->pumpIdle();
    EXPECT_EQ(editor->idleTicks - before, c.works ? 1 : 0) << std::hex << c.ranAt << " then " << c.calledAt;
  }
}

TEST_F(EditorFixture, AnIdleFromInsideTheHostsIdleDoesNothingAndTheRefreshWaits) {
  editor->requestRefresh();
  recorder.onIdle = [this] {
    EXPECT_TRUE(editor->inHostIdle);
    editor->requestRefresh();
    editor->idleTick();
  };
  display.setTicks(2000);
  editor->pumpIdle();
  EXPECT_EQ(editor->refreshes, 1) << "the pump's own idle refreshed; the nested one did not";
  EXPECT_FALSE(editor->inHostIdle);
  EXPECT_EQ(editor->refreshPending, 1);
  recorder.onIdle = nullptr;
  editor->idleTick();
  EXPECT_EQ(editor->refreshes, 2);
}

TEST_F(EditorFixture, ThePumpDeliversOnePendingPaint) {
  Frame* first = new Frame({0, 0, 10, 10}, display.window(), nullptr);
  Frame* second = new Frame({0, 0, 10, 10}, display.window(), nullptr);
  display.setTicks(3000);
  editor->pumpIdle();
  EXPECT_FALSE(first->firstPaintPending);
  EXPECT_TRUE(second->firstPaintPending);
  delete first;
  delete second;
}

TEST_F(EditorFixture, KnobModeIsSharedByEveryEditorAndReadThroughAnyFrame) {
  CountingEditor other(nullptr);
  Frame frame({0, 0, 1, 1}, nullptr, &other);
  EXPECT_EQ(editor->chooseKnobMode(2), 1);
  EXPECT_EQ(frame.knobModeSetting(), 2);
  EXPECT_EQ(other.chooseKnobMode(0), 1);
  EXPECT_EQ(currentKnobMode, 0);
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
  EXPECT_TRUE(editor->wheelMoved(1.0f));
  EXPECT_FALSE(editor->wheelMoved(-1.0f));
  editor->drawNow(nullptr);
  EXPECT_FALSE(editor->frame->firstPaintPending);
  delete editor->frame;
  editor->frame = nullptr;
}

TEST_F(EditorFixture, BoundsPointerIsTheSameOnEveryCall) {
  EditorRect* first = nullptr;
  EditorRect* second = nullptr;
  EXPECT_EQ(editor->reportBounds(&first), 1);
  editor->reportBounds(&second);
  EXPECT_EQ(first, &editor->bounds);
  EXPECT_EQ(first, second);
}

TEST_F(EditorFixture, AttachRequestsARefreshAndAParameterChangeOnlyMarksOne) {
  editor->parameterChanged(3, 0.5f);
  EXPECT_EQ(editor->refreshPending, 1);
  EXPECT_EQ(editor->refreshes, 0);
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
  Frame orphan({0, 0, 1, 1}, nullptr, nullptr);
  orphan.beginParameterEdit(4);
  EXPECT_EQ(recorder.opcodes.size(), 2u);
}

}  // namespace
