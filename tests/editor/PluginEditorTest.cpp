/*
 * Exercises the plugin's editor through its effect's dispatcher on a scripted headless display.
 * recordingHost is the host callback for every effect here: it writes each begin, automate and end
 * to a shared log in the edit log's wording, keeps every automated value, and can close the editor
 * from inside one chosen callback. EditorFixture owns the effect on the heap, opens the editor at
 * 100, 100 in the display, and turns panel points into scripted drags, clicks and typing. The
 * tests check gestures and their balance, host changes shown at idle, typed values, closes
 * mid-gesture or mid-callback, scaling, and keys.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/FactoryPrograms.h"
#include "core/NoteTable.h"
#include "editor/PanelLayout.h"
#include "hosting/EditLog.h"
#include "support/PanelPoints.h"
#include "editor/CurveDisplay.h"
#include "editor/PluginEditor.h"
#include "effect/PluginEffect.h"
#include "platform/InputFlags.h"
#include "platform/scripted/ScriptedDisplay.h"
#include "plugin/Opcodes.h"
#include "toolkit/Bitmap.h"
#include "toolkit/Frame.h"
#include "toolkit/controls/Buttons.h"
#include "toolkit/controls/Knobs.h"
#include "toolkit/controls/PopupMenu.h"
#include "toolkit/controls/Sliders.h"
#include "toolkit/controls/TextField.h"

namespace {

// What the effect told its host, in order, as the edit log writes it.
std::vector<std::string>* hostLog = nullptr;
// Every value the effect automated, in order.
std::vector<float> automatedValues;
// A host that closes the editor the first time it hears this opcode, as it hears it; the log then
// reads "close" where it did.
int32_t closeEditorOn = -1;
// The close fires only for this record, so another effect on recordingHost, such as the second
// editor in the bitmap test, never triggers it.
EffectRecord* closingRecord = nullptr;

void closeEditorWhenDue(EffectRecord* record, int32_t opcode) {
  if (opcode != closeEditorOn || record != closingRecord) return;
  // Disarmed before dispatching, so callbacks the close itself causes, such as ending a cut-off
  // gesture, cannot close again. "close" is logged only after the dispatch returns, so anything
  // sent afterwards lands behind it.
  closingRecord = nullptr;
  record->dispatchEntry(record, OP_EDITOR_CLOSE, 0, 0, nullptr, 0.0f);
  if (hostLog) hostLog->push_back("close");
}

// Logs each callback before offering it to closeEditorWhenDue, so the callback that triggers a
// close, and the ends sent within that close, always come before "close". Automated values are
// kept even when no log is set.
intptr_t recordingHost(EffectRecord* record, int32_t opcode, int32_t index, int32_t, void*, float opt) {
  if (opcode == HOST_AUTOMATE) automatedValues.push_back(opt);
  if (hostLog) {
    if (opcode == HOST_BEGIN_EDIT) hostLog->push_back(edit_log::begin(index));
    if (opcode == HOST_END_EDIT) hostLog->push_back(edit_log::end(index));
    if (opcode == HOST_AUTOMATE) hostLog->push_back(edit_log::automate(index));
  }
  closeEditorWhenDue(record, opcode);
  return opcode == HOST_VERSION ? 2400 : 0;
}

// Every edit the log begins it also ends, after the begin.
void expectGesturesBalance(const std::vector<std::string>& log, const std::string& name) {
  // Keeps a list of begun indexes: rfind(prefix, 0) == 0 tests for a prefix, and the index text
  // follows "begin " (6 characters) or "end " (4). Each end removes one matching begin, so two
  // begins of one index need two ends; other entries such as "close" are ignored.
  std::vector<std::string> open;
  for (const std::string& entry : log) {
    if (entry.rfind("begin ", 0) == 0) open.push_back(entry.substr(6));
    if (entry.rfind("end ", 0) != 0) continue;
    auto begun = std::find(open.begin(), open.end(), entry.substr(4));
    if (begun == open.end()) {
      ADD_FAILURE() << name << ": " << entry << " never began";
    } else {
      open.erase(begun);
    }
  }
  for (const std::string& index : open) ADD_FAILURE() << name << ": the edit of " << index << " never ended";
}

// The effect lives on the heap, as a host's does, so that a test can close it through its record.
class EditorFixture : public testing::Test {
 protected:
  // The display places the panel at 100, 100, which is why the pointer helpers add 100; log and
  // display are declared, and so built, before the effect.
  EditorFixture()
      : display(panel::width, panel::height, {100, 100}), owned_(new PluginEffect(recordingHost)), effect(*owned_) {
    hostLog = &log;
    automatedValues.clear();
    display.setTicks(10000);
  }
  ~EditorFixture() override {
    // Skipped after closeEffect, when owned_ is empty and the effect is gone; the globals are
    // reset because every test in the file shares them.
    if (owned_) effect.dispatch(OP_EDITOR_CLOSE, 0, 0, nullptr, 0.0f);
    hostLog = nullptr;
    closeEditorOn = -1;
    closingRecord = nullptr;
  }

  // What a host does to remove the effect: the close opcode, which deletes it. `effect` is gone after.
  void closeEffect() {
    // Ownership is given up first because OP_CLOSE deletes the effect; the unique_ptr would
    // otherwise delete it a second time, and the destructor now skips its close.
    EffectRecord* record = &owned_.release()->record();
    record->dispatchEntry(record, OP_CLOSE, 0, 0, nullptr, 0.0f);
  }
  void closeEditorInTheHostsCallback(int32_t opcode) {
    // Arms the close for the next callback that carries this opcode from this effect.
    closeEditorOn = opcode;
    closingRecord = &effect.record();
  }

  PluginEditor& editor() { return *static_cast<PluginEditor*>(effect.editor()); }
  // The log is cleared after the first paint, so nothing that opening sends is counted.
  void open() {
    effect.dispatch(OP_EDITOR_OPEN, 0, 0, display.window(), 0.0f);
    display.paintAll();
    log.clear();
  }
  // A host's change, shown at the editor's next idle.
  void hostSets(int32_t index, float value) {
    // setParamValue alone leaves the panel where it was until the idle.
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
    // The last point is repeated so the release happens where the move ended: three points make
    // four steps, and only step 3 carries no button.
    path.push_back(path.back());
    holdDrag(path, modifiers, path.size() - 1);
  }
  // The same with the button still down at the last point unless `released` names a step.
  void holdDrag(const std::vector<Point>& path, int32_t modifiers = 0, size_t released = SIZE_MAX) {
    std::vector<headless::PointerStep> steps;
    for (size_t i = 0; i < path.size(); i++) {
      // Each step is in display coordinates, the panel point plus 100; with released at SIZE_MAX
      // no step matches, so the button stays down at the end.
      steps.push_back({{path[i].x + 100, path[i].y + 100}, i == released ? 0 : ButtonLeft | modifiers});
    }
    display.scriptPointer(steps);
    display.press(path.front());
  }
  void click(Point at) {
    // Button down at the point, the press, then the pointer parked at 0, 0 with no button, so
    // later events see the button released.
    display.placePointer({at.x + 100, at.y + 100}, ButtonLeft);
    display.press(at);
    display.placePointer({0, 0}, 0);
  }
  // Opens the field's edit box and types, without Enter.
  void startTyping(TextField* field, const std::string& text) {
    // Clicks 2 pixels inside the field's top-left corner to open its edit box.
    click({field->bounds.left + 2, field->bounds.top + 2});
    display.typeText(text);
  }
  void typeInto(TextField* field, const std::string& text) {
    startTyping(field, text);
    display.pressEnter();
  }
  static Point centreOf(Rect r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  // Where the handle of a slider set to `value` is.
  Point sliderHandle(int32_t param, float value) {
    auto* slider = static_cast<Slider*>(editor().control(param));
    // The handle rectangle is relative to the slider, so it is moved by the slider's bounds into
    // panel coordinates.
    Rect handle = slider->handleRectForValue(value);
    handle.offsetBy(slider->bounds.left, slider->bounds.top);
    return centreOf(handle);
  }

  std::vector<std::string> log;
  headless::Display display;

 private:
  std::unique_ptr<PluginEffect> owned_;

 protected:
  // Bound to *owned_, so it must be declared after owned_; it dangles once closeEffect has run.
  PluginEffect& effect;
};

TEST_F(EditorFixture, TheEffectHasTheEditorAndItsRectangle) {
  EXPECT_EQ(effect.record().flags & EFFECT_FLAG_HAS_EDITOR, EFFECT_FLAG_HAS_EDITOR);
  EditorRect* rect = nullptr;
  effect.dispatch(OP_EDITOR_GET_RECT, 0, 0, &rect, 0.0f);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->right, panel::width);
  EXPECT_EQ(rect->bottom, panel::height);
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
  // The read-out rounds half up: feedback 0.555 gives 55.5 + 0.5, truncated to 56, printed as 56%.
  std::snprintf(expected, sizeof expected, "%d%%", static_cast<int>(feedback * 100.0f + 0.5f));
  EXPECT_EQ(readout(editor().readout(ParamFeedback)), expected);
}

TEST_F(EditorFixture, HostChangesAndProgramSwitchesMoveTheControlsAndSendNothingBack) {
  open();
  effect.setParamValue(ParamMixLevel, 0.25f);
  // Still 1.0, the value the control held before, until the idle.
  EXPECT_EQ(editor().control(ParamMixLevel)->controlValue(), 1.0f) << "not before the editor's idle";
  idle();
  EXPECT_EQ(editor().control(ParamMixLevel)->controlValue(), 0.25f);
  EXPECT_EQ(readout(editor().readout(ParamMixLevel)), "25%");
  // Program 4 changes every value at once; after one idle each control shows the effect's own
  // value, and nothing has gone back to the host.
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
  // The same colour that feedbackColor(0.5f) gives in the curve shape tests.
  EXPECT_EQ(editor().curveDisplay->curveColor1, Color({85, 128, 190, 0}));
}

TEST_F(EditorFixture, SyncDecidesTheSpeedReadoutAndWhetherTheNoteMenuIsInTheFrame) {
  effect.setParamValue(ParamSpeed, 0.3f);
  effect.setParamValue(ParamSync, 1.0f);
  open();
  // With Sync on, the note menu is in the frame and 0.3 shows as note 5, named 1/32.
  EXPECT_TRUE(editor().frame->holdsView(editor().noteMenu));
  EXPECT_EQ(editor().noteMenu->current, 5);
  EXPECT_EQ(readout(editor().readout(ParamSpeed)), "1/32");
  hostSets(ParamSync, 0.0f);
  EXPECT_FALSE(editor().frame->holdsView(editor().noteMenu));
  // With Sync off, 0.3 shows as 3.0Hz; a typed "10" giving 1.0 in the table below fits a range of
  // 0 to 10 Hz.
  EXPECT_EQ(readout(editor().readout(ParamSpeed)), "3.0Hz");
  hostSets(ParamSync, 1.0f);
  // Sync set on twice in a row must leave exactly one note menu in the frame, counted view by
  // view.
  hostSets(ParamSync, 1.0f);
  int32_t menus = 0;
  for (int32_t i = 0; i < editor().frame->viewCount(); i++) menus += editor().frame->viewAt(i) == editor().noteMenu;
  EXPECT_EQ(menus, 1);
}

// A text typed into a read-out, the Sync state it is typed under, the parameter it reaches and the
// value it must give.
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

// A comma reads as a decimal point, so "55,5" is 55.5% or 0.555; 250 and −3 clamp to 1 and 0, and
// text with no number gives 0. Speed without Sync takes hertz, 10 giving 1 and 0 giving 0. With
// Sync "1/8 T" gives 9 × 0.05882353, while a lower-case "1/8 t" gives 0.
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
  click(centreOf(editor().control(ParamMonoStereo)->bounds));
  // The button is unlit at Mono/Stereo 1, so the click lights it and sends 0.
  EXPECT_EQ(effect.paramValue(ParamMonoStereo), 0.0f) << "lit sends mono";
}

TEST_F(EditorFixture, ACurveDragSendsToneThenSharpnessFramedByBothGestures) {
  open();
  Point start{80, 70};
  // Starting at 80, 70 and moving 10 right and 5 up each step, the drag changes both pad axes at
  // once.
  drag({start, {start.x + 10, start.y - 5}, {start.x + 20, start.y - 10}});
  ASSERT_GE(log.size(), 6u);
  EXPECT_EQ(log[0], "begin 1");
  EXPECT_EQ(log[1], "begin 2");
  // Both edits begin before either automation and both end after the last one, the ends coming in
  // the order the begins did.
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
  // A knob, a slider and the curve pad; open() in each pass reopens the editor and clears the log.
  for (Case c : {Case{"knob", middleOf(panel::Kind::Knob, ParamFeedback)}, Case{"slider", {247, 100}}, Case{"curve display", {80, 70}}}) {
    open();
    int32_t idles = 0;
    // The host's idle between pointer events closes the editor on its third call, partway through
    // the drag.
    display.setHostIdle([&] {
      if (++idles == 3) effect.dispatch(OP_EDITOR_CLOSE, 0, 0, nullptr, 0.0f);
    });
    drag({c.from, {c.from.x + 5, c.from.y - 10}, {c.from.x + 10, c.from.y - 20}, {c.from.x + 15, c.from.y - 30}});
    // Cleared before the next pass, so the old counter is never called again.
    display.setHostIdle(nullptr);
    EXPECT_EQ(editor().frame, nullptr) << c.name;
    EXPECT_EQ(display.pointerHolder(), nullptr) << c.name;
    ASSERT_FALSE(log.empty()) << c.name;
    EXPECT_EQ(log.front().rfind("begin", 0), 0u) << c.name;
    expectGesturesBalance(log, c.name);
    EXPECT_EQ(log.back().rfind("end", 0), 0u) << c.name << ": nothing after the close";
  }
}

enum class LeftOpen { KnobDrag, CurveDrag, Typing };

// heardDuringClose is the whole log the close may produce, in order.
struct EffectCloseCase {
  const char* name;
  LeftOpen leftOpen;
  std::vector<std::string> heardDuringClose;
};

void PrintTo(const EffectCloseCase& c, std::ostream* out) { *out << c.name; }

class ClosingTheEffect : public EditorFixture, public testing::WithParamInterface<EffectCloseCase> {};

// A host removes the effect with its panel open (a track deleted with the window up). The editor
// closes while the effect is whole: a drag it held ends its gesture, a text typed and not entered is
// dropped, and nothing else reaches the host (the sanitizers watch for a half-destroyed effect).
TEST_P(ClosingTheEffect, WithItsPanelOpenEndsTheHeldGestureAndSendsNothingElse) {
  const EffectCloseCase& c = GetParam();
  open();
  Point knob = centreOf(editor().control(ParamFeedback)->bounds);
  switch (c.leftOpen) {
    // Each case leaves something unfinished: a knob or curve drag with the button still down, or
    // text typed without Enter.
    case LeftOpen::KnobDrag: holdDrag({knob, {knob.x, knob.y - 20}}); break;
    case LeftOpen::CurveDrag: holdDrag({{80, 70}, {90, 60}}); break;
    case LeftOpen::Typing: startTyping(editor().readout(ParamFeedback), "25"); break;
  }
  // Cleared so that only what the close itself sends is compared.
  log.clear();
  closeEffect();
  EXPECT_EQ(log, c.heardDuringClose);
  EXPECT_EQ(display.pointerHolder(), nullptr);
  EXPECT_EQ(display.editControl(), nullptr);
  EXPECT_TRUE(display.children().empty());
  // The release and the Enter arrive after the effect is gone; the log must not grow.
  display.placePointer({knob.x + 100, knob.y + 100}, 0);
  display.pressEnter();
  EXPECT_EQ(log, c.heardDuringClose) << "the user's release and Enter after the close reach nothing";
}

// A held knob drag ends index 0, a held curve drag ends 1 and 2, and untyped text sends nothing.
// Case names become test names, so they hold only letters and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ClosingTheEffect,
                         testing::Values(EffectCloseCase{"knob_drag_held", LeftOpen::KnobDrag, {"end 0"}},
                                         EffectCloseCase{"curve_drag_held", LeftOpen::CurveDrag, {"end 1", "end 2"}},
                                         EffectCloseCase{"text_typed_not_entered", LeftOpen::Typing, {}}),
                         [](const testing::TestParamInfo<EffectCloseCase>& info) { return std::string(info.param.name); });

enum class Touched { Knob, Slider, Button, Readout, CurveDisplay, NoteMenu };

struct CallbackCloseCase {
  const char* name;
  Touched control;
  int32_t opcode;  // the callback in which the host closes the editor
};

void PrintTo(const CallbackCloseCase& c, std::ostream* out) { *out << c.name; }

class ClosingTheEditorInAHostCallback : public EditorFixture, public testing::WithParamInterface<CallbackCloseCase> {
 protected:
  // What the user does with the control: a drag that begins, moves and ends it, a click, a typed value.
  void use(Touched control) {
    Point knob = centreOf(editor().control(ParamFeedback)->bounds);
    // The handle is found from the current Output level, set to 0.5 in the test, so the slider
    // drag starts on it.
    Point handle = sliderHandle(ParamOutputLevel, effect.paramValue(ParamOutputLevel));
    constexpr int32_t noteCommand = 3;
    switch (control) {
      case Touched::Knob: drag({knob, {knob.x, knob.y - 10}, {knob.x, knob.y - 30}}); break;
      case Touched::Slider: drag({handle, {handle.x, handle.y + 10}, {handle.x, handle.y + 20}}); break;
      case Touched::Button: click(centreOf(editor().control(ParamMonoStereo)->bounds)); break;
      case Touched::Readout: typeInto(editor().readout(ParamFeedback), "25"); break;
      case Touched::CurveDisplay: drag({{80, 70}, {90, 60}, {100, 50}}); break;
      case Touched::NoteMenu:
        // The choice is queued before the click, so the menu answers with it when it is shown.
        display.queueMenuChoice(noteCommand);
        click(centreOf(editor().noteMenu->bounds));
        break;
    }
  }
};

// A host that closes the editor from inside a callback the panel caused: the control that caused it
// stops at once. The host hears nothing after its close returns, the gestures the close cut short
// are ended within it, and the rest of the user's input reaches nothing (the sanitizers watch for
// freed controls and frames).
TEST_P(ClosingTheEditorInAHostCallback, StopsTheControlAndBalancesTheGestures) {
  const CallbackCloseCase& c = GetParam();
  // Sync is on only for the note menu case, which needs the menu in the frame.
  effect.setParamValue(ParamSync, c.control == Touched::NoteMenu ? 1.0f : 0.0f);
  effect.setParamValue(ParamOutputLevel, 0.5f);
  open();
  closeEditorInTheHostsCallback(c.opcode);
  use(c.control);
  EXPECT_EQ(editor().frame, nullptr) << "the callback came";
  EXPECT_EQ(display.pointerHolder(), nullptr);
  EXPECT_EQ(display.editControl(), nullptr);
  ASSERT_FALSE(log.empty());
  // closeEditorWhenDue logs "close" after its close returns, so "close" being last shows that the
  // host heard nothing afterwards.
  EXPECT_EQ(log.back(), "close");
  expectGesturesBalance(log, c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClosingTheEditorInAHostCallback,
    testing::Values(CallbackCloseCase{"knob_begin_edit", Touched::Knob, HOST_BEGIN_EDIT},
                    CallbackCloseCase{"knob_automate", Touched::Knob, HOST_AUTOMATE},
                    CallbackCloseCase{"knob_end_edit", Touched::Knob, HOST_END_EDIT},
                    CallbackCloseCase{"slider_begin_edit", Touched::Slider, HOST_BEGIN_EDIT},
                    CallbackCloseCase{"slider_automate", Touched::Slider, HOST_AUTOMATE},
                    CallbackCloseCase{"slider_end_edit", Touched::Slider, HOST_END_EDIT},
                    CallbackCloseCase{"button_automate", Touched::Button, HOST_AUTOMATE},
                    CallbackCloseCase{"readout_automate", Touched::Readout, HOST_AUTOMATE},
                    CallbackCloseCase{"curve_display_begin_edit", Touched::CurveDisplay, HOST_BEGIN_EDIT},
                    CallbackCloseCase{"curve_display_automate", Touched::CurveDisplay, HOST_AUTOMATE},
                    CallbackCloseCase{"curve_display_end_edit", Touched::CurveDisplay, HOST_END_EDIT},
                    CallbackCloseCase{"note_menu_automate", Touched::NoteMenu, HOST_AUTOMATE}),
    [](const testing::TestParamInfo<CallbackCloseCase>& info) { return std::string(info.param.name); });

// Each open editor holds its own panel bitmaps: closing one leaves another's whole.
TEST_F(EditorFixture, ClosingOneEditorLeavesAnothersBitmapsWhole) {
  // The second effect also reports to recordingHost, but closingRecord never names it; it is
  // closed before it goes out of scope.
  PluginEffect other(recordingHost);
  headless::Display second(panel::width, panel::height);
  open();
  other.dispatch(OP_EDITOR_OPEN, 0, 0, second.window(), 0.0f);
  Bitmap* theirs = static_cast<PluginEditor*>(other.editor())->frame->background;
  ASSERT_NE(theirs, editor().frame->background);
  // The reference count of the other editor's background must not change when this editor closes.
  int32_t references = theirs->refCount;
  effect.dispatch(OP_EDITOR_CLOSE, 0, 0, nullptr, 0.0f);
  EXPECT_EQ(theirs->refCount, references);
  other.dispatch(OP_EDITOR_CLOSE, 0, 0, nullptr, 0.0f);
}

TEST_F(EditorFixture, AChangeBeforeAttachDoesNothingAndAttachPullsEveryValue) {
  // Zeroed while the editor is not yet open, so a change made before attaching must leave it at
  // zero.
  editor().refreshPending = 0;
  effect.setParamValue(ParamSync, 1.0f);
  EXPECT_EQ(editor().refreshPending, 0);
  effect.setParamValue(ParamTone, 0.7f);
  // Opening reads every value afresh, taking Tone 0.7 and Sync on as they were set while the
  // editor was closed.
  open();
  EXPECT_EQ(editor().control(ParamTone)->controlValue(), 0.7f);
  EXPECT_EQ(editor().control(ParamSync)->controlValue(), 1.0f);
}

TEST_F(EditorFixture, OpenAndCloseManyTimesLeavesNoNativeObjects) {
  // The baseline is taken after one full open and close, and a hundred more rounds must leave the
  // count where it was.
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
  // NaN and anything below 0 show as 0%, anything above 1 as 100%, and the control always matches
  // what the effect holds.
  const HostValueCase cases[] = {{1.5f, "100%"}, {nan, "0%"}, {-1e10f, "0%"}, {inf, "100%"}, {-inf, "0%"}, {0.42f, "42%"}};
  open();
  for (const HostValueCase& c : cases) {
    hostSets(ParamFeedback, c.sent);
    EXPECT_EQ(readout(editor().readout(ParamFeedback)), c.shown) << c.sent;
    EXPECT_EQ(editor().control(ParamFeedback)->controlValue(), effect.paramValue(ParamFeedback)) << c.sent;
  }
  // An infinite Tone still reaches the control as 1.0, and the host call returns.
  hostSets(ParamTone, inf);
  EXPECT_EQ(editor().control(ParamTone)->controlValue(), 1.0f) << "and the host call returned";
}

// A value typed into the host's own field reaches an open panel as any other host change does.
TEST_F(EditorFixture, AValueTypedIntoTheHostReachesTheOpenPanel) {
  open();
  char feedback[] = "25";
  // The text goes in the data pointer; "25" for Feedback means 25%, and "1" turns Sync on.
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
  // Each absurd value is set on both Feedback and Output level before three drags: the knob, the
  // slider with Shift, and the curve pad.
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
  // Every value that any of those drags sent counts, across all four rounds.
  for (float value : automatedValues) EXPECT_TRUE(value >= 0.0f && value <= 1.0f) << value;
}

// The curve pad's horizontal axis is Sharpness: a sideways drag changes it, and what is sent is the
// pad's new value, not the knob's old one.
TEST_F(EditorFixture, ASidewaysCurveDragChangesSharpness) {
  open();
  float before = effect.paramValue(ParamSharpness);
  // 60 pixels straight right at y 70, so only the pad's horizontal axis moves.
  drag({{60, 70}, {90, 70}, {120, 70}});
  EXPECT_GT(effect.paramValue(ParamSharpness), before);
  EXPECT_EQ(editor().control(ParamSharpness)->controlValue(), effect.paramValue(ParamSharpness));
  EXPECT_EQ(editor().curveDisplay->valueX, effect.paramValue(ParamSharpness));
}

// What a drag through logical points of the panel leaves in the effect and its read-out, with
// the editor opened on a display at `scale` and the pointer at each point's device pixel.
struct DragOutcome {
  float feedback;
  float sharpness;
  std::string feedbackReadout;
  Rect frameWindow;
  // The editor's rectangle as the host hears it while the panel is open.
  Rect reported;
};

DragOutcome dragAtScale(platform::DisplayScale scale, const std::vector<std::vector<Point>>& drags) {
  // The display is the panel's size in device pixels, placed at 0, 0, so pointer steps need no
  // offset.
  Rect onDevice = platform::deviceRect({0, 0, panel::width, panel::height}, scale);
  headless::Display display(onDevice.width(), onDevice.height(), {0, 0}, scale);
  PluginEffect effect(recordingHost);
  effect.dispatch(OP_EDITOR_OPEN, 0, 0, display.window(), 0.0f);
  display.paintAll();
  for (const std::vector<Point>& path : drags) {
    std::vector<headless::PointerStep> steps;
    for (Point at : path) steps.push_back({platform::devicePoint(at, scale), ButtonLeft});
    // The release repeats the last position with no button.
    steps.push_back({steps.back().position, 0});
    display.scriptPointer(steps);
    display.press(steps.front().position);
  }
  auto* editor = static_cast<PluginEditor*>(effect.editor());
  char text[DisplayText::capacity];
  editor->readout(ParamFeedback)->fieldText(text);
  EditorRect* reported = nullptr;
  effect.dispatch(OP_EDITOR_GET_RECT, 0, 0, &reported, 0.0f);
  // Values, read-out and both rectangles are read before the editor closes.
  DragOutcome outcome{effect.paramValue(ParamFeedback), effect.paramValue(ParamSharpness), text,
                      display.childRect(display.children().front()),
                      {reported->left, reported->top, reported->right, reported->bottom}};
  effect.dispatch(OP_EDITOR_CLOSE, 0, 0, nullptr, 0.0f);
  return outcome;
}

class DragsAtEveryScale : public testing::TestWithParam<platform::DisplayScale> {};

// The knob follows the pointer's angle, the curve pad the distance it travels: both must come out
// as at the normal scale, in a window the scale's size, which is the size the host is told.
TEST_P(DragsAtEveryScale, MoveTheControlsAndReadoutsAsAtTheNormalScale) {
  // The knob drag turns around the Feedback knob; the pad drag moves mostly right.
  Point knob = middleOf(panel::Kind::Knob, ParamFeedback);
  const std::vector<std::vector<Point>> drags = {
      {knob, {knob.x + 3, knob.y - 10}, {knob.x + 12, knob.y - 14}},
      {{60, 70}, {75, 72}, {97, 71}},
  };
  DragOutcome normal = dragAtScale(platform::DisplayScale::Normal, drags);
  DragOutcome scaled = dragAtScale(GetParam(), drags);
  // Feedback must have moved at the normal scale, or the equality checks below would prove
  // nothing.
  EXPECT_NE(normal.feedback, 0.0f);
  EXPECT_EQ(scaled.feedback, normal.feedback);
  EXPECT_EQ(scaled.sharpness, normal.sharpness);
  EXPECT_EQ(scaled.feedbackReadout, normal.feedbackReadout);
  Rect expected = platform::deviceRect({0, 0, panel::width, panel::height}, GetParam());
  EXPECT_EQ(scaled.frameWindow.width(), expected.width());
  EXPECT_EQ(scaled.frameWindow.height(), expected.height());
  EXPECT_EQ(scaled.reported.width(), expected.width()) << "hosts size their window by the reported rectangle";
  EXPECT_EQ(scaled.reported.height(), expected.height());
}

INSTANTIATE_TEST_SUITE_P(Table, DragsAtEveryScale,
                         testing::Values(platform::DisplayScale::OneAndAHalf, platform::DisplayScale::Double,
                                         platform::DisplayScale::Triple));

}  // namespace

namespace {

using platform::KeyCode;

class PanelKeys : public EditorFixture {
 protected:
  // pressKey reports whether the panel used the key; text carries the character for
  // KeyCode::Other.
  bool key(KeyCode code, int32_t state = 0, char text = 0) { return display.pressKey({code, text, state}); }
  void tabs(int32_t count, int32_t state = 0) {
    for (int32_t i = 0; i < count; i++) key(KeyCode::Tab, state);
  }
  View* focused() { return editor().frame->keyFocus(); }
};

TEST_F(PanelKeys, TabGoesThroughTheControlsInReadingOrderAndShiftTabBack) {
  // Sync is off, so the Speed read-out, not the note menu, stands in the order.
  effect.setParamValue(ParamSync, 0.0f);
  open();
  PluginEditor& e = editor();
  std::vector<View*> expected{e.curveDisplay,           e.control(ParamEnableSpeed), e.control(ParamMonoStereo),
                              e.control(ParamSync),     e.control(ParamFeedback),    e.readout(ParamFeedback),
                              e.control(ParamSharpness), e.readout(ParamSharpness),  e.control(ParamTone),
                              e.readout(ParamTone),     e.control(ParamSpeed),       e.readout(ParamSpeed),
                              e.control(ParamOutputLevel), e.readout(ParamOutputLevel), e.control(ParamMixLevel),
                              e.readout(ParamMixLevel)};
  // No control has the focus until the first Tab.
  EXPECT_EQ(focused(), nullptr);
  for (View* view : expected) {
    EXPECT_TRUE(key(KeyCode::Tab));
    EXPECT_EQ(focused(), view);
  }
  // A Tab past the last view wraps to the first, and Shift-Tab from the first wraps to the last.
  key(KeyCode::Tab);
  EXPECT_EQ(focused(), expected.front()) << "round again";
  key(KeyCode::Tab, KeyShift);
  EXPECT_EQ(focused(), expected.back());
  EXPECT_TRUE(log.empty()) << "moving the focus edits nothing";
}

TEST_F(PanelKeys, WithoutAFocusKeysAreNotUsedAndEscapeGivesTheKeyboardBack) {
  open();
  EXPECT_FALSE(key(KeyCode::Up));
  EXPECT_FALSE(key(KeyCode::Space));
  EXPECT_EQ(display.keyboardHolder(), nullptr);
  key(KeyCode::Tab);
  EXPECT_NE(display.keyboardHolder(), nullptr) << "the panel holds the keyboard while a control has the focus";
  EXPECT_FALSE(key(KeyCode::Other, 0, '5')) << "a key no control uses goes back to the host";
  EXPECT_TRUE(key(KeyCode::Escape));
  EXPECT_EQ(focused(), nullptr);
  EXPECT_EQ(display.keyboardHolder(), nullptr);
}

// The ring shows once the keyboard is used, so a click alone changes no picture.
TEST_F(PanelKeys, AClickFocusesWhatItHitsWithoutARingAndAClickElsewhereNothing) {
  open();
  Rect knob = editor().control(ParamTone)->bounds;
  // A pixel two to the left of and two above the knob's corner, where the focus ring shows.
  Point ring{knob.left - 2, knob.top - 2};
  uint32_t unringed = display.pixel(ring.x, ring.y);
  click(centreOf(knob));
  EXPECT_EQ(focused(), editor().control(ParamTone));
  EXPECT_EQ(display.pixel(ring.x, ring.y), unringed);
  // The first key makes the ring show.
  key(KeyCode::Up);
  EXPECT_NE(display.pixel(ring.x, ring.y), unringed);
  // A click at 2, 2 hits no control and takes away both the focus and the ring.
  click({2, 2});
  EXPECT_EQ(focused(), nullptr);
  EXPECT_EQ(display.pixel(ring.x, ring.y), unringed);
}

// A key pressed on one control from a start value, and the value it must leave.
struct KeyCase {
  const char* name;
  int32_t param;
  float start;
  KeyCode code;
  int32_t state;
  float expected;
};

class KeysOnAControl : public PanelKeys, public testing::WithParamInterface<KeyCase> {};

// Each change is one gesture: begin, one automation, end.
TEST_P(KeysOnAControl, SetTheValueAsOneGesture) {
  const KeyCase& c = GetParam();
  effect.setParamValue(c.param, c.start);
  open();
  editor().frame->setKeyFocus(editor().control(c.param));
  EXPECT_TRUE(key(c.code, c.state));
  EXPECT_NEAR(effect.paramValue(c.param), c.expected, 1e-5f) << c.name;
  std::string index = std::to_string(c.param);
  EXPECT_EQ(log, (std::vector<std::string>{"begin " + index, "automate " + index, "end " + index})) << c.name;
}

// Arrows step by 0.01, and by 0.001 with Shift; Page keys step by 0.1, clamped so that 0.05 down
// ends at 0; Home and End go to 0 and 1; Delete and Backspace restore the default; Space and Enter
// flip a switch.
INSTANTIATE_TEST_SUITE_P(
    Table, KeysOnAControl,
    testing::Values(KeyCase{"up", ParamFeedback, 0.5f, KeyCode::Up, 0, 0.51f},
                    KeyCase{"right", ParamFeedback, 0.5f, KeyCode::Right, 0, 0.51f},
                    KeyCase{"down", ParamFeedback, 0.5f, KeyCode::Down, 0, 0.49f},
                    KeyCase{"left", ParamFeedback, 0.5f, KeyCode::Left, 0, 0.49f},
                    KeyCase{"fine up", ParamFeedback, 0.5f, KeyCode::Up, KeyShift, 0.501f},
                    KeyCase{"page up", ParamTone, 0.5f, KeyCode::PageUp, 0, 0.6f},
                    KeyCase{"page down", ParamTone, 0.05f, KeyCode::PageDown, 0, 0.0f},
                    KeyCase{"home", ParamSharpness, 0.7f, KeyCode::Home, 0, 0.0f},
                    KeyCase{"end", ParamSharpness, 0.2f, KeyCode::End, 0, 1.0f},
                    KeyCase{"delete", ParamSharpness, 0.9f, KeyCode::Delete, 0, defaultValue(ParamSharpness)},
                    KeyCase{"backspace", ParamMixLevel, 0.1f, KeyCode::Backspace, 0, defaultValue(ParamMixLevel)},
                    KeyCase{"slider up", ParamOutputLevel, 0.5f, KeyCode::Up, 0, 0.51f},
                    KeyCase{"slider end", ParamOutputLevel, 0.5f, KeyCode::End, 0, 1.0f},
                    KeyCase{"space on a switch", ParamMonoStereo, 0.0f, KeyCode::Space, 0, 1.0f},
                    KeyCase{"enter on a switch", ParamSync, 1.0f, KeyCode::Enter, 0, 0.0f}));

TEST_F(PanelKeys, AKeyThatMovesNothingSendsNothingButIsStillUsed) {
  // At 1.0 neither Up nor End can move anything: both count as used, yet send nothing.
  effect.setParamValue(ParamFeedback, 1.0f);
  open();
  editor().frame->setKeyFocus(editor().control(ParamFeedback));
  EXPECT_TRUE(key(KeyCode::Up));
  EXPECT_TRUE(key(KeyCode::End));
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(key(KeyCode::Space)) << "a knob has no use for Space";
}

TEST_F(PanelKeys, SpeedWithSyncOnStepsByOneNote) {
  effect.setParamValue(ParamSync, 1.0f);
  effect.setParamValue(ParamSpeed, speedForNote(5));
  open();
  editor().frame->setKeyFocus(editor().control(ParamSpeed));
  key(KeyCode::Up);
  // With Sync on each step is one whole note: Up takes note 5 to 6, and Shift-Down then Down take
  // it to 4, Shift changing nothing.
  EXPECT_EQ(noteIndexForSpeed(effect.paramValue(ParamSpeed)), 6);
  key(KeyCode::Down, KeyShift);
  key(KeyCode::Down);
  EXPECT_EQ(noteIndexForSpeed(effect.paramValue(ParamSpeed)), 4);
  EXPECT_EQ(readout(editor().readout(ParamSpeed)), noteTable[4].name);
}

TEST_F(PanelKeys, EnterOnAReadoutTypesAValueAndEscapeLeavesItUnchanged) {
  effect.setParamValue(ParamFeedback, 0.5f);
  open();
  editor().frame->setKeyFocus(editor().readout(ParamFeedback));
  EXPECT_TRUE(key(KeyCode::Enter));
  ASSERT_NE(display.editControl(), nullptr);
  key(KeyCode::Other, 0, '2');
  key(KeyCode::Other, 0, '0');
  key(KeyCode::Escape);
  EXPECT_EQ(display.editControl(), nullptr);
  EXPECT_FLOAT_EQ(effect.paramValue(ParamFeedback), 0.5f);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(focused(), editor().readout(ParamFeedback)) << "Escape in the box leaves the focus where it was";

  // Enter opens a new box, and 20 entered gives 0.2 as one gesture.
  key(KeyCode::Enter);
  key(KeyCode::Other, 0, '2');
  key(KeyCode::Other, 0, '0');
  key(KeyCode::Enter);
  EXPECT_FLOAT_EQ(effect.paramValue(ParamFeedback), 0.2f);
  EXPECT_EQ(log, (std::vector<std::string>{"begin 0", "automate 0", "end 0"}));
}

TEST_F(PanelKeys, EnterOnTheSpeedReadoutWithSyncOnOpensTheNoteMenu) {
  effect.setParamValue(ParamSync, 1.0f);
  effect.setParamValue(ParamSpeed, speedForNote(5));
  open();
  // Twelve Tabs reach the twelfth place in the order, which is the Speed read-out's with Sync off;
  // with Sync on the note menu holds that place.
  tabs(12);
  ASSERT_EQ(focused(), editor().noteMenu) << "the note menu stands in the Speed read-out's place";
  display.queueMenuChoice(2);
  // Space opens the menu, which answers with the queued choice 2.
  EXPECT_TRUE(key(KeyCode::Space));
  ASSERT_EQ(display.shownMenus().size(), 1u);
  EXPECT_EQ(noteIndexForSpeed(effect.paramValue(ParamSpeed)), 2);
  // Index 4 is the Speed that the menu set.
  EXPECT_EQ(log, (std::vector<std::string>{"begin 4", "automate 4", "end 4"}));
  hostSets(ParamSync, 0.0f);
  // Turning Sync off moves the focus from the menu to the read-out that takes its place.
  EXPECT_EQ(focused(), editor().readout(ParamSpeed)) << "with Sync off the read-out takes the menu's place";
}

TEST_F(PanelKeys, ArrowsOnTheCurvesMoveSharpnessAcrossAndToneUpAndDown) {
  effect.setParamValue(ParamSharpness, 0.5f);
  effect.setParamValue(ParamTone, 0.5f);
  open();
  key(KeyCode::Tab);
  ASSERT_EQ(focused(), editor().curveDisplay);
  // Right raises Sharpness by 0.01 and Shift-Down lowers Tone by 0.001; each key begins and ends
  // an edit of both pad parameters, hence two begins of each.
  EXPECT_TRUE(key(KeyCode::Right));
  EXPECT_TRUE(key(KeyCode::Down, KeyShift));
  EXPECT_NEAR(effect.paramValue(ParamSharpness), 0.51f, 1e-5f);
  EXPECT_NEAR(effect.paramValue(ParamTone), 0.499f, 1e-5f);
  EXPECT_EQ(std::count(log.begin(), log.end(), "begin 1"), 2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "begin 2"), 2);
  expectGesturesBalance(log, "curves");
}

TEST_F(PanelKeys, ClosingTheEditorOnAKeysAutomationEndsTheGesture) {
  effect.setParamValue(ParamTone, 0.5f);
  open();
  editor().frame->setKeyFocus(editor().control(ParamTone));
  // The host closes the editor inside the automation a key sends.
  closeEditorInTheHostsCallback(HOST_AUTOMATE);
  key(KeyCode::Up);
  EXPECT_EQ(editor().frame, nullptr);
  // The begin sent before that automation must still get its end.
  expectGesturesBalance(log, "key");
}

}  // namespace
