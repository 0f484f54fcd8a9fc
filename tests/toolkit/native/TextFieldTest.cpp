/*
 * Tests the text field's native edit box through the headless display. The fixture builds a frame
 * that logs notices and a field tagged 101 showing "50%", whose listener logs changes into the
 * same log. It also adds a second view that logs presses, so one log shows the order of the
 * change, the focus notice and the other control's press. A click opens the box. Typing, editing
 * keys, Enter, Escape, focus loss or a press elsewhere end it. The field stores and reports the
 * typed text only when it differs from what the box opened with. Table-driven tests cover a field
 * the host changes while its box is open, and the double-click timing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/InputFlags.h"
#include "platform/scripted/ScriptedDisplay.h"
#include "toolkit/Frame.h"
#include "toolkit/controls/TextField.h"

namespace {

using Log = std::vector<std::string>;

// Writes every change it hears of, with the control's tag and text.
class LoggingListener : public ValueListener {
 public:
  explicit LoggingListener(Log& log) : log_(log) {}
  void controlChanged(Canvas*, Control* control) override {
    char text[DisplayText::capacity] = "";
    // Only a text field has text to log; for any other control the line ends with an empty text.
    if (auto* field = dynamic_cast<TextField*>(control)) field->fieldText(text);
    log_.push_back("changed " + std::to_string(control->tag) + " " + text);
  }

 private:
  Log& log_;
};

// The editor's part: the display's clock.
class ClockOwner : public FrameOwner {
 public:
  explicit ClockOwner(headless::Display& display) : display_(display) {}
  // The field reads its clock for double clicks from here, so tests control the timing through the
  // display's ticks.
  uint32_t currentTicks() override { return display_.tickCount(); }
  int32_t knobMode() override { return 0; }
  void beginParameterEdit(int32_t) override {}
  void endParameterEdit(int32_t) override {}

 private:
  headless::Display& display_;
};

// The frame notes the notices it is sent.
class NoticeFrame : public Frame {
 public:
  NoticeFrame(platform::NativeWindow parent, FrameOwner* owner, Log& log)
      : Frame({0, 0, 200, 100}, parent, owner), log_(log) {}
  void receiveNotice(View*, const char* message) override { log_.push_back(std::string("notice ") + message); }

 private:
  Log& log_;
};

// Notes presses, the way another control would act on a click.
class PressedView : public View {
 public:
  PressedView(Rect bounds, Log& log) : View(bounds), log_(log) {}
  void onMouseDown(Canvas*, Point) override { log_.push_back("other control pressed"); }

 private:
  Log& log_;
};

class TextFieldFixture : public testing::Test {
 protected:
  TextFieldFixture() : display(200, 100), owner(display), frame(new NoticeFrame(display.window(), &owner, log)), listener(log) {
    field = new TextField({10, 10, 60, 22}, &listener, 101, "50%", nullptr, 0);
    field->setInkColor({255, 255, 255, 0});
    field->setPaperColor({0, 15, 67, 0});
    frame->appendView(field);
    frame->appendView(new PressedView({100, 10, 150, 30}, log));
    display.paintAll();
    // The first paint is delivered before any test starts, and only then is the clock set to 1000.
    display.setTicks(1000);
  }
  ~TextFieldFixture() override { delete frame; }

  // A left click at a display point: a press and its release.
  void clickAt(Point where) {
    display.placePointer(where, ButtonLeft);
    display.press(where);
    // Releasing after the press lets the next click start with no buttons held.
    display.placePointer(where, 0);
  }

  Log log;
  headless::Display display;
  ClockOwner owner;
  NoticeFrame* frame;
  LoggingListener listener;
  TextField* field;
};

TEST_F(TextFieldFixture, AClickOpensAnEditControlExactlyOverTheFieldWithItsLook) {
  clickAt({20, 15});
  platform::NativeWindow edit = display.editControl();
  ASSERT_NE(edit, nullptr);
  Rect r = display.childRect(edit);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 10);
  EXPECT_EQ(r.right, 61) << "one pixel wider than the field's bounds, which include their right edge";
  EXPECT_EQ(r.bottom, 23);
  EXPECT_EQ(display.editText(), "50%");
  EXPECT_EQ(display.editAlignment(), platform::TextPlaceCenter);
  EXPECT_EQ(display.editFontHeight(), -12) << "the regular font's size";
  EXPECT_EQ(frame->focusView(), field);
  EXPECT_EQ(display.pixel(10, 10), Color({0, 15, 67, 0}).nativeValue()) << "the control shows the field's paper";
}

TEST_F(TextFieldFixture, TypingAndEnterStoresTheTextAndTellsTheListenerOnce) {
  clickAt({20, 15});
  // Typing right after the box opens replaces "50%" completely, as the logged "55,5" shows.
  display.typeText("55,5");
  display.pressEnter();
  EXPECT_EQ(display.editControl(), nullptr);
  EXPECT_EQ(log, (Log{"changed 101 55,5", "notice LooseFocus"}));
  EXPECT_EQ(frame->focusView(), nullptr);
  // The box is gone and focus is cleared, so the second Enter reaches nothing.
  display.pressEnter();
  EXPECT_EQ(log.size(), 2u) << "a second Enter reaches no control";
}

TEST_F(TextFieldFixture, EscapeEndsEditingWithTheTextUnchanged) {
  clickAt({20, 15});
  display.typeText("12");
  display.pressEditKey(headless::EditKey::Backspace);
  display.pressEscape();
  EXPECT_EQ(display.editControl(), nullptr);
  // Escape drops what was typed: only the frame's focus notice is logged, with no change.
  EXPECT_EQ(log, (Log{"notice LooseFocus"}));
}

TEST_F(TextFieldFixture, EditingKeysChangeTheTextTheListenerHears) {
  clickAt({20, 15});
  display.pressEditKey(headless::EditKey::End);
  display.pressEditKey(headless::EditKey::Backspace);
  display.pressEditKey(headless::EditKey::Home);
  display.typeText("2");
  display.pressEnter();
  // From the opening "50%", End then Backspace gives "50"; Home puts the caret first, and typing
  // "2" gives "250".
  EXPECT_EQ(log, (Log{"changed 101 250", "notice LooseFocus"}));
}

TEST_F(TextFieldFixture, UnchangedTextSendsOnlyTheNotice) {
  clickAt({20, 15});
  display.typeText("50%");
  // Typing the opening text back counts as unchanged, and losing keyboard focus ends editing just
  // as Enter does.
  display.moveKeyboardFocusAway();
  EXPECT_EQ(display.editControl(), nullptr);
  EXPECT_EQ(log, (Log{"notice LooseFocus"}));
}

TEST_F(TextFieldFixture, APressOnAnotherControlEndsEditingBeforeThatControlActs) {
  clickAt({20, 15});
  display.typeText("12");
  clickAt({120, 20});
  // The change and the notice are logged before the other control's press.
  EXPECT_EQ(log, (Log{"changed 101 12", "notice LooseFocus", "other control pressed"}));
}

TEST_F(TextFieldFixture, TheFieldRepaintsWithItsNewTextWhereTheControlWas) {
  clickAt({20, 15});
  display.typeText("7");
  display.pressEnter();
  EXPECT_GE(display.paintAll(), 1) << "the area the control uncovered is painted again";
}

TEST_F(TextFieldFixture, TheTypedTextIsReadBackAsAtMost254Characters) {
  clickAt({20, 15});
  // 400 characters are typed, but only 254 are read back and stored.
  display.typeText(std::string(400, 'x'));
  display.pressEnter();
  char text[DisplayText::capacity];
  field->fieldText(text);
  EXPECT_EQ(std::string(text), std::string(254, 'x'));
}

// The panel closing is not the user entering the text: what was typed is dropped, and nobody hears.
TEST_F(TextFieldFixture, DestroyingTheFrameWhileEditingDropsTheTypingAndFreesEverythingItMade) {
  int32_t before = display.watchedLiveObjects();
  clickAt({20, 15});
  display.typeText("60%");
  // Opening the box made native objects. Destroying the frame must free them together with the
  // frame's own window, so the count ends below where it began.
  EXPECT_GT(display.watchedLiveObjects(), before);
  delete frame;
  frame = nullptr;
  EXPECT_EQ(log, Log{});
  EXPECT_EQ(display.editControl(), nullptr);
  EXPECT_LT(display.watchedLiveObjects(), before) << "the frame's own window went too";
}

TEST_F(TextFieldFixture, ManyEditsLeaveNoNativeObjectsBehind) {
  // One edit runs first, so whatever the first opening makes once is already in the baseline.
  clickAt({20, 15});
  display.pressEnter();
  int32_t before = display.watchedLiveObjects();
  for (int i = 0; i < 1000; i++) {
    clickAt({20, 15});
    display.typeText(std::to_string(i));
    display.pressEnter();
  }
  EXPECT_EQ(display.watchedLiveObjects(), before);
}

struct ChangedWhileOpenCase {
  const char* name;
  const char* typed;  // none: the box is left as it opened
  bool focusMovesAway;  // else Enter
  Log expected;
  const char* fieldText;
};

// Names each case by its name in the test output.
void PrintTo(const ChangedWhileOpenCase& c, std::ostream* out) { *out << c.name; }

class ChangedWhileOpen : public TextFieldFixture, public testing::WithParamInterface<ChangedWhileOpenCase> {};

// The host moves the field on (automation, a program change) while its box still shows the old text:
// only text the user typed over what the box opened with is stored and sent.
TEST_P(ChangedWhileOpen, OnlyTypingOverTheOpeningTextCounts) {
  const ChangedWhileOpenCase& c = GetParam();
  clickAt({20, 15});
  // The host sets "80%" after the box has opened showing "50%".
  field->setFieldText("80%");
  if (c.typed) display.typeText(c.typed);
  if (c.focusMovesAway) {
    display.moveKeyboardFocusAway();
  } else {
    display.pressEnter();
  }
  EXPECT_EQ(log, c.expected);
  char text[DisplayText::capacity];
  field->fieldText(text);
  EXPECT_STREQ(text, c.fieldText);
}

// Retyping "50%" matches the opening text and is dropped, so the host's "80%" stays. Typing "80%"
// differs from the opening "50%", so it is stored and sent even though it equals the field's
// current text.
INSTANTIATE_TEST_SUITE_P(
    Table, ChangedWhileOpen,
    testing::Values(ChangedWhileOpenCase{"untouched_then_enter", nullptr, false, {"notice LooseFocus"}, "80%"},
                    ChangedWhileOpenCase{"untouched_then_focus_loss", nullptr, true, {"notice LooseFocus"}, "80%"},
                    ChangedWhileOpenCase{"opening_text_retyped", "50%", false, {"notice LooseFocus"}, "80%"},
                    ChangedWhileOpenCase{"new_text_typed", "60%", false, {"changed 101 60%", "notice LooseFocus"}, "60%"},
                    ChangedWhileOpenCase{"the_hosts_text_typed", "80%", true, {"changed 101 80%", "notice LooseFocus"},
                                         "80%"}),
    [](const testing::TestParamInfo<ChangedWhileOpenCase>& info) { return info.param.name; });

// The box reads back at most 254 characters: a longer field text it opened with is still not typing.
TEST_F(TextFieldFixture, ALongTextLeftUntouchedIsNeitherCutNorSent) {
  // 255 characters fit the field but not the box's 254-character read-back. Enter without typing
  // must keep all 255 and send no change.
  field->setFieldText(std::string(255, 'y').c_str());
  clickAt({20, 15});
  display.pressEnter();
  EXPECT_EQ(log, (Log{"notice LooseFocus"}));
  char text[DisplayText::capacity];
  field->fieldText(text);
  EXPECT_EQ(std::string(text), std::string(255, 'y'));
}

struct DoubleClickCase {
  std::vector<uint32_t> clickTicks;
  std::vector<bool> opens;  // after each click
};

class DoubleClicks : public TextFieldFixture, public testing::WithParamInterface<DoubleClickCase> {};

TEST_P(DoubleClicks, OpenEditingOnlyOnTheSecondClickWithinTheInterval) {
  field->setDisplayStyle(EditOnDoubleClick);
  const DoubleClickCase& c = GetParam();
  for (size_t i = 0; i < c.clickTicks.size(); i++) {
    display.setTicks(c.clickTicks[i]);
    clickAt({20, 15});
    EXPECT_EQ(display.editControl() != nullptr, c.opens[i]) << "click " << i;
    // Closing an opened box before the next click keeps each click's result separate.
    if (display.editControl()) display.pressEnter();
  }
}

// Clicks 300 ticks apart open the box and 600 apart do not. In 1000, 1600, 1900 the second click
// starts a new pair that the third completes. After 1000 and 1300 open the box, 1400 starts over.
// The last two cases cross the 32-bit wrap and the sign bit: 0xFFFFFF00 to 0x50 is 0x100 + 0x50 =
// 336 ticks, and 0x80000100 to 0x80000250 is 0x150 = 336 ticks, so both open like the 300-tick
// case.
INSTANTIATE_TEST_SUITE_P(
    Table, DoubleClicks,
    testing::Values(DoubleClickCase{{1000, 1300}, {false, true}}, DoubleClickCase{{1000, 1600}, {false, false}},
                    DoubleClickCase{{1000, 1600, 1900}, {false, false, true}},
                    DoubleClickCase{{1000, 1300, 1400}, {false, true, false}},
                    DoubleClickCase{{0xFFFFFF00u, 0x00000050u}, {false, true}},
                    DoubleClickCase{{0x80000100u, 0x80000250u}, {false, true}}));

TEST(TextFieldSettings, TheDoubleClickTimeIsTheDisplaysButAtLeast250Milliseconds) {
  headless::Display display(100, 100);
  Frame frame({0, 0, 100, 100}, display.window(), nullptr);
  for (uint32_t setting : {100u, 500u}) {
    display.setDoubleClickMillis(setting);
    auto* field = new TextField({0, 0, 10, 10}, nullptr, 0, nullptr, nullptr, 0);
    frame.appendView(field);
    // A setting of 100 is raised to 250, while 500 is kept.
    EXPECT_EQ(field->doubleClickTicks, setting < 250 ? 250u : setting);
  }
}

TEST(TextFieldSettings, TextsAreCutToTheFieldAndOnlyADifferentTextAsksForARedraw) {
  TextField field({0, 0, 10, 10}, nullptr, 0, std::string(300, 'a').c_str(), nullptr, 0);
  char text[DisplayText::capacity];
  field.fieldText(text);
  // The 300 characters given at construction are cut to 255.
  EXPECT_EQ(std::string(text).size(), 255u);
  field.markForRedraw(false);
  field.setFieldText(std::string(300, 'a').c_str());
  // The same 300 characters cut to the same 255 already held, so no redraw is requested.
  EXPECT_FALSE(field.needsRedraw()) << "the same text, once cut";
  field.setFieldText("b");
  EXPECT_TRUE(field.needsRedraw());
  TextField empty({0, 0, 10, 10}, nullptr, 0, nullptr, nullptr, 0);
  empty.fieldText(text);
  // A null text reads back as empty.
  EXPECT_STREQ(text, "");
}

}  // namespace
