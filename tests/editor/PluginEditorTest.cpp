#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "support/EditLog.h"
#include "editor/CurveDisplay.h"
#include "editor/PluginEditor.h"
#include "effect/PluginEffect.h"
#include "platform/InputFlags.h"
#include "platform/headless/testing/TestDisplay.h"
#include "plugin/Opcodes.h"
#include "toolkit/Bitmap.h"
#include "toolkit/Frame.h"
#include "toolkit/controls/Buttons.h"
#include "toolkit/controls/Knobs.h"
#include "toolkit/controls/PopupMenu.h"
#include "toolkit/controls/Sliders.h"
#include "toolkit/controls/TextField.h"

namespace {

// What the effect told its host, in order: "begin 0", "automate 0 0.5", "end 0".
std::vector<std::string>* hostLog = nullptr;
// Every value the effect automated, in order.
std::vector<float> automatedValues;

intptr_t recordingHost(EffectRecord*, int32_t opcode, int32_t index, int32_t, void*, float opt) {
  if (opcode == HOST_AUTOMATE) automatedValues.push_back(opt);
  if (hostLog) {
    if (opcode == HOST_BEGIN_EDIT) hostLog->push_back(edit_log::begin(index));
    if (opcode == HOST_END_EDIT) hostLog->push_back(edit_log::end(index));
    if (opcode == HOST_AUTOMATE) hostLog->push_back(edit_log::automate(index));
  }
  return opcode == HOST_VERSION ? 2400 : 0;
}

class EditorFixture : public testing::Test {
 protected:
  EditorFixture() : display(322, 214, {100, 100}), effect(recordingHost) {
    hostLog = &log;
    automatedValues.clear();
    display.setTicks(10000);
  }
  ~EditorFixture() override {
    effect.dispatch(OP_EDITOR_CLOSE, 0, 0, nullptr, 0.0f);
    hostLog = nullptr;
  }

  PluginEditor& editor() { return *static_cast<PluginEditor*>(effect.editor()); }
  void open() {
    effect.dispatch(OP_EDITOR_OPEN, 0, 0, display.window(), 0.0f);
    display.paintAll();
    log.clear();
  }
  // A host's change, shown at the editor's next idle.
  void hostSets(int32_t index, float value) {
    effect.setParamValue(index, value);
    idle();
  }
  void idle() { effect.dispatch(OP_EDITOR_IDLE, 0, 0, nullptr, 0.0f); }
  std::string readout(TextField* field) {
    char text[DisplayText::capacity];
    field->fieldText(text);
    return text;
  }
  // A left-button drag through display points, one pointer event per point, released at the last.
  void drag(std::vector<Point> path, int32_t modifiers = 0) {
    std::vector<headless::PointerStep> steps;
    for (Point p : path) steps.push_back({{p.x + 100, p.y + 100}, ButtonLeft | modifiers});
    steps.push_back({{path.back().x + 100, path.back().y + 100}, 0});
    display.scriptPointer(steps);
    display.press(path.front());
  }
  void typeInto(TextField* field, const std::string& text) {
    Point inside{field->bounds.left + 2, field->bounds.top + 2};
    display.placePointer({inside.x + 100, inside.y + 100}, ButtonLeft);
    display.press(inside);
    display.placePointer({0, 0}, 0);
    display.typeText(text);
    display.pressEnter();
  }

  std::vector<std::string> log;
  headless::Display display;
  PluginEffect effect;
};

TEST_F(EditorFixture, TheEffectHasTheEditorAndItsRectangle) {
  EXPECT_EQ(effect.record.flags & EFFECT_FLAG_HAS_EDITOR, EFFECT_FLAG_HAS_EDITOR);
  EditorRect* rect = nullptr;
  effect.dispatch(OP_EDITOR_GET_RECT, 0, 0, &rect, 0.0f);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->right, 322);
  EXPECT_EQ(rect->bottom, 214);
}

TEST_F(EditorFixture, AKnobDragSendsBeginAutomationAndEndAndTheReadoutFollows) {
  open();
  Rect knob = editor().control(ParamFeedback)->bounds;
  Point centre{(knob.left + knob.right) / 2, (knob.top + knob.bottom) / 2};
  drag({{centre.x, centre.y}, {centre.x, centre.y - 10}, {centre.x, centre.y - 30}, {centre.x, centre.y - 40}});
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log.front(), "begin 0");
  EXPECT_EQ(log.back(), "end 0");
  for (size_t i = 1; i + 1 < log.size(); i++) EXPECT_EQ(log[i], "automate 0");
  float feedback = effect.paramValue(ParamFeedback);
  EXPECT_EQ(editor().control(ParamFeedback)->controlValue(), feedback);
  char expected[16];
  std::snprintf(expected, sizeof expected, "%d%%", static_cast<int>(feedback * 100.0f + 0.5f));
  EXPECT_EQ(readout(editor().readout(ParamFeedback)), expected);
}

TEST_F(EditorFixture, HostChangesAndProgramSwitchesMoveTheControlsAndSendNothingBack) {
  open();
  effect.setParamValue(ParamMixLevel, 0.25f);
  EXPECT_EQ(editor().control(ParamMixLevel)->controlValue(), 1.0f) << "not before the editor's idle";
  idle();
  EXPECT_EQ(editor().control(ParamMixLevel)->controlValue(), 0.25f);
  EXPECT_EQ(readout(editor().readout(ParamMixLevel)), "25%");
  effect.dispatch(OP_SET_PROGRAM, 0, 4, nullptr, 0.0f);
  idle();
  EXPECT_EQ(editor().control(ParamSharpness)->controlValue(), effect.paramValue(ParamSharpness));
  EXPECT_EQ(editor().control(ParamOutputLevel)->controlValue(), effect.paramValue(ParamOutputLevel));
  EXPECT_TRUE(log.empty());
}

TEST_F(EditorFixture, FeedbackSetsTheReadoutAndTheCurveColour) {
  effect.setParamValue(ParamFeedback, 0.5f);
  open();
  EXPECT_EQ(readout(editor().readout(ParamFeedback)), "50%");
  EXPECT_EQ(editor().curveDisplay->curveColor1, Color({85, 128, 190, 0}));
}

TEST_F(EditorFixture, SyncDecidesTheSpeedReadoutAndWhetherTheNoteMenuIsInTheFrame) {
  effect.setParamValue(ParamSpeed, 0.3f);
  effect.setParamValue(ParamSync, 1.0f);
  open();
  EXPECT_TRUE(editor().frame->holdsView(editor().noteMenu));
  EXPECT_EQ(editor().noteMenu->current, 5);
  EXPECT_EQ(readout(editor().readout(ParamSpeed)), "1/32");
  hostSets(ParamSync, 0.0f);
  EXPECT_FALSE(editor().frame->holdsView(editor().noteMenu));
  EXPECT_EQ(readout(editor().readout(ParamSpeed)), "3.0Hz");
  hostSets(ParamSync, 1.0f);
  hostSets(ParamSync, 1.0f);
  int32_t menus = 0;
  for (int32_t i = 0; i < editor().frame->viewCount(); i++) menus += editor().frame->viewAt(i) == editor().noteMenu;
  EXPECT_EQ(menus, 1);
}

struct TypedCase {
  const char* text;
  bool sync;
  int32_t readoutTag;
  int32_t param;
  float expected;
};

class TypedValues : public EditorFixture, public testing::WithParamInterface<TypedCase> {};

TEST_P(TypedValues, ReachTheEffectAsTheReadoutReadsThem) {
  const TypedCase& c = GetParam();
  effect.setParamValue(ParamSync, c.sync ? 1.0f : 0.0f);
  open();
  TextField* field = c.param == ParamSpeed ? editor().readout(ParamSpeed) : editor().readout(ParamFeedback);
  if (c.sync) {
    // The note menu lies over the read-out and takes the click; the text arrives as typed all the same.
    field->setFieldText(c.text);
    editor().controlChanged(nullptr, field);
  } else {
    typeInto(field, c.text);
  }
  EXPECT_FLOAT_EQ(effect.paramValue(c.param), c.expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Table, TypedValues,
                         testing::Values(TypedCase{"55,5", false, 100, ParamFeedback, 55.5f * 0.01f},
                                         TypedCase{"250", false, 100, ParamFeedback, 1.0f},
                                         TypedCase{"-3", false, 100, ParamFeedback, 0.0f},
                                         TypedCase{"no number", false, 100, ParamFeedback, 0.0f},
                                         TypedCase{"10", false, 104, ParamSpeed, 1.0f},
                                         TypedCase{"0", false, 104, ParamSpeed, 0.0f},
                                         TypedCase{"1/8 T", true, 104, ParamSpeed, 9 * 0.05882353f},
                                         TypedCase{"1/8 t", true, 104, ParamSpeed, 0.0f}));

TEST_F(EditorFixture, TheMonoButtonIsLitForMono) {
  open();
  hostSets(ParamMonoStereo, 0.0f);
  EXPECT_EQ(editor().control(ParamMonoStereo)->controlValue(), 1.0f);
  hostSets(ParamMonoStereo, 1.0f);
  EXPECT_EQ(editor().control(ParamMonoStereo)->controlValue(), 0.0f);
  Rect button = editor().control(ParamMonoStereo)->bounds;
  display.placePointer({button.left + 102, button.top + 102}, ButtonLeft);
  display.press({button.left + 2, button.top + 2});
  display.placePointer({0, 0}, 0);
  EXPECT_EQ(effect.paramValue(ParamMonoStereo), 0.0f) << "lit sends mono";
}

TEST_F(EditorFixture, ACurveDragSendsToneThenSharpnessFramedByBothGestures) {
  open();
  Point start{80, 70};
  drag({start, {start.x + 10, start.y - 5}, {start.x + 20, start.y - 10}});
  ASSERT_GE(log.size(), 6u);
  EXPECT_EQ(log[0], "begin 1");
  EXPECT_EQ(log[1], "begin 2");
  EXPECT_EQ(log[2], "automate 2");
  EXPECT_EQ(log[3], "automate 1");
  EXPECT_EQ(log[log.size() - 2], "end 1");
  EXPECT_EQ(log.back(), "end 2");
}

// A host may close the editor from inside the idle it gets between the user's pointer events, in
// the middle of a drag: the drag ends with the editor, every edit it opened is closed, and the rest
// of the movement reaches nothing (AddressSanitizer watches for freed controls).
TEST_F(EditorFixture, ClosingTheEditorInTheHostsIdleMidDragEndsTheDragAndItsEdits) {
  struct Case {
    const char* name;
    Point from;
  };
  for (Case c : {Case{"knob", {35, 176}}, Case{"slider", {247, 100}}, Case{"curve display", {80, 70}}}) {
    open();
    int32_t idles = 0;
    display.setHostIdle([&] {
      if (++idles == 3) effect.dispatch(OP_EDITOR_CLOSE, 0, 0, nullptr, 0.0f);
    });
    drag({c.from, {c.from.x + 5, c.from.y - 10}, {c.from.x + 10, c.from.y - 20}, {c.from.x + 15, c.from.y - 30}});
    display.setHostIdle(nullptr);
    EXPECT_EQ(editor().frame, nullptr) << c.name;
    EXPECT_EQ(display.pointerHolder(), nullptr) << c.name;
    ASSERT_FALSE(log.empty()) << c.name;
    EXPECT_EQ(log.front().rfind("begin", 0), 0u) << c.name;
    for (const std::string& entry : log) {
      if (entry.rfind("begin ", 0) != 0) continue;
      std::string end = "end " + entry.substr(6);
      EXPECT_EQ(std::count(log.begin(), log.end(), entry), std::count(log.begin(), log.end(), end)) << c.name << ": " << entry;
    }
    EXPECT_EQ(log.back().rfind("end", 0), 0u) << c.name << ": nothing after the close";
  }
}

TEST_F(EditorFixture, TwoEditorsShareOneBackground) {
  PluginEffect other(recordingHost);
  headless::Display second(322, 214);
  open();
  other.dispatch(OP_EDITOR_OPEN, 0, 0, second.window(), 0.0f);
  Bitmap* shared = editor().frame->background;
  EXPECT_EQ(static_cast<PluginEditor*>(other.editor())->frame->background, shared);
  int32_t references = shared->refCount;
  effect.dispatch(OP_EDITOR_CLOSE, 0, 0, nullptr, 0.0f);
  EXPECT_LT(shared->refCount, references) << "still alive for the other editor";
  other.dispatch(OP_EDITOR_CLOSE, 0, 0, nullptr, 0.0f);
}

TEST_F(EditorFixture, AChangeBeforeAttachDoesNothingAndAttachPullsEveryValue) {
  editor().refreshPending = 0;
  effect.setParamValue(ParamSync, 1.0f);
  EXPECT_EQ(editor().refreshPending, 0);
  effect.setParamValue(ParamTone, 0.7f);
  open();
  EXPECT_EQ(editor().control(ParamTone)->controlValue(), 0.7f);
  EXPECT_EQ(editor().control(ParamSync)->controlValue(), 1.0f);
}

TEST_F(EditorFixture, OpenAndCloseManyTimesLeavesNoNativeObjects) {
  open();
  effect.dispatch(OP_EDITOR_CLOSE, 0, 0, nullptr, 0.0f);
  int32_t before = display.watchedLiveObjects();
  for (int i = 0; i < 100; i++) {
    open();
    effect.dispatch(OP_EDITOR_IDLE, 0, 0, nullptr, 0.0f);
    effect.dispatch(OP_EDITOR_CLOSE, 0, 0, nullptr, 0.0f);
  }
  EXPECT_EQ(display.watchedLiveObjects(), before);
}

struct HostValueCase {
  float sent;
  const char* shown;
};

// However a host sends a value, the panel shows the value the module holds.
TEST_F(EditorFixture, AHostsValueShowsAsTheModuleHoldsIt) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const HostValueCase cases[] = {{1.5f, "100%"}, {nan, "0%"}, {-1e10f, "0%"}, {inf, "100%"}, {-inf, "0%"}, {0.42f, "42%"}};
  open();
  for (const HostValueCase& c : cases) {
    hostSets(ParamFeedback, c.sent);
    EXPECT_EQ(readout(editor().readout(ParamFeedback)), c.shown) << c.sent;
    EXPECT_EQ(editor().control(ParamFeedback)->controlValue(), effect.paramValue(ParamFeedback)) << c.sent;
  }
  hostSets(ParamTone, inf);
  EXPECT_EQ(editor().control(ParamTone)->controlValue(), 1.0f) << "and the host call returned";
}

// A value typed into the host's own field reaches an open panel as any other host change does.
TEST_F(EditorFixture, AValueTypedIntoTheHostReachesTheOpenPanel) {
  open();
  char feedback[] = "25";
  effect.dispatch(OP_PARAM_FROM_TEXT, ParamFeedback, 0, feedback, 0.0f);
  char sync[] = "1";
  effect.dispatch(OP_PARAM_FROM_TEXT, ParamSync, 0, sync, 0.0f);
  idle();
  EXPECT_EQ(readout(editor().readout(ParamFeedback)), "25%");
  EXPECT_TRUE(editor().frame->holdsView(editor().noteMenu)) << "Sync on puts the note menu over the read-out";
  EXPECT_EQ(readout(editor().readout(ParamSpeed)), "1/32") << "and the Speed read-out shows the note";
  EXPECT_TRUE(log.empty()) << "a host's own change is not sent back";
}

// A drag that starts after a host's absurd value sends only values a host can store.
TEST_F(EditorFixture, DragsAfterAbsurdHostValuesAutomateOnlyValidValues) {
  open();
  for (float sent : {5.0f, -1e10f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    hostSets(ParamFeedback, sent);
    hostSets(ParamOutputLevel, sent);
    Rect knob = editor().control(ParamFeedback)->bounds;
    Point centre{(knob.left + knob.right) / 2, (knob.top + knob.bottom) / 2};
    drag({centre, {centre.x, centre.y - 5}, {centre.x, centre.y - 40}});
    Rect slider = editor().control(ParamOutputLevel)->bounds;
    drag({{slider.left + 5, slider.top + 60}, {slider.left + 5, slider.top + 70}}, KeyShift);
    drag({{80, 70}, {95, 60}});
  }
  ASSERT_FALSE(automatedValues.empty());
  for (float value : automatedValues) EXPECT_TRUE(value >= 0.0f && value <= 1.0f) << value;
}

// The curve pad's horizontal axis is Sharpness: a sideways drag changes it, and what is sent is the
// pad's new value, not the knob's old one.
TEST_F(EditorFixture, ASidewaysCurveDragChangesSharpness) {
  open();
  float before = effect.paramValue(ParamSharpness);
  drag({{60, 70}, {90, 70}, {120, 70}});
  EXPECT_GT(effect.paramValue(ParamSharpness), before);
  EXPECT_EQ(editor().control(ParamSharpness)->controlValue(), effect.paramValue(ParamSharpness));
  EXPECT_EQ(editor().curveDisplay->valueX, effect.paramValue(ParamSharpness));
}

}  // namespace
