/*
 * Checks the fixed-size text buffer's formatting, locale independence and truncation, and the
 * order in which a value display picks its text. It uses two decimals by default, a converter
 * routine if one is set, and the routine with data above both. It also checks the default look and
 * which setters set the redraw mark. TextCatcher reads the text into a buffer that already holds
 * other text. A converter that writes nothing therefore still shows the buffer's starting state.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/Fonts.h"
#include "toolkit/controls/ValueDisplay.h"

namespace {

class TextCatcher : public ValueDisplay {
 public:
  // The bounds are 40 x 14 with no listener. The style is passed on so that the hidden style can
  // be tested.
  explicit TextCatcher(int32_t style = 0) : ValueDisplay({0, 0, 40, 14}, nullptr, style) {}
  std::string shown() {
    // The leftover text shows whether writeValueText replaces the buffer's contents rather than
    // adding to them.
    DisplayText text("left over");
    writeValueText(text);
    return text.c_str();
  }
};

TEST(DisplayText, FormatsTwoDecimalsAsPercent2Point2fDoes) {
  struct Case {
    float value;
    const char* text;
  };
  for (Case c : {Case{0.5f, "0.50"}, Case{12.345f, "12.35"}, Case{-1.0f, "-1.00"}, Case{0.25f, "0.25"},
                 Case{1e30f, "1000000015047466219876688855040.00"}}) {
    DisplayText text;
    text.assignTwoDecimals(c.value);
    EXPECT_STREQ(text.c_str(), c.text);
  }
}

TEST(DisplayText, KeepsItsDecimalPointWhateverTheLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // The string setlocale returns may be overwritten by the next call, so it is copied before the
  // locale changes.
  std::string restore = previous ? previous : "C";
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale here";
  DisplayText text;
  text.assignTwoDecimals(0.5f);
  // The locale is restored before the check, so later tests run in the previous locale.
  std::setlocale(LC_NUMERIC, restore.c_str());
  EXPECT_STREQ(text.c_str(), "0.50");
}

TEST(DisplayText, CutsWhateverIsWrittenToTheCapacity) {
  std::string huge(1000, 'x');
  DisplayText text(huge.c_str());
  // One byte of the capacity holds the terminator, so at most 255 characters remain.
  EXPECT_EQ(text.length(), DisplayText::capacity - 1);
  text.format("%s and more", huge.c_str());
  EXPECT_EQ(text.length(), DisplayText::capacity - 1);
  // A null source leaves an empty string.
  text.assign(nullptr);
  EXPECT_STREQ(text.c_str(), "");
  text.format("%d Hz", 440);
  EXPECT_STREQ(text.c_str(), "440 Hz");
}

void writeHuge(float, DisplayText& text) { text.assign(std::string(4096, 'y').c_str()); }
// 0.25 x 100 prints as "25 Hz".
void writeHertz(float value, DisplayText& text) { text.format("%.0f Hz", value * 100); }
void writeWithData(float, DisplayText& text, void* data) { text.assign(static_cast<const char*>(data)); }
void writeNothing(float, DisplayText&) {}

TEST(ValueDisplay, ShowsTwoDecimalsUnlessAConverterWritesTheTextAndTheOneWithDataWins) {
  TextCatcher display;
  display.setControlValue(0.25f);
  EXPECT_EQ(display.shown(), "0.25");
  display.setConverter(writeHertz);
  EXPECT_EQ(display.shown(), "25 Hz");
  char label[] = "with data";
  display.setConverterWithData(writeWithData, label);
  EXPECT_EQ(display.shown(), "with data");
  // Clearing the routine with data lets the plain converter decide the text again.
  display.setConverterWithData(nullptr, nullptr);
  display.setConverter(writeNothing);
  EXPECT_EQ(display.shown(), "") << "an untouched buffer shows no text";
  display.setConverter(writeHuge);
  // 4096 characters are cut to capacity less one.
  EXPECT_EQ(display.shown().size(), 255u) << "a routine's long text is cut, not written past the buffer";
}

TEST(ValueDisplay, StartsWithItsDefaultLook) {
  TextCatcher display;
  EXPECT_EQ(display.alignment, AlignCenter);
  EXPECT_EQ(display.fontId, FontRegular);
  EXPECT_EQ(display.fontStyle, 0);
  EXPECT_EQ(display.inkColor, ColorWhite);
  EXPECT_EQ(display.paperColor, ColorBlack);
  EXPECT_EQ(display.borderColor, ColorBlack);
  EXPECT_EQ(display.shadeColor, ColorRed);
  EXPECT_TRUE(display.textTransparent);
  EXPECT_EQ(display.listener, nullptr);
  EXPECT_EQ(display.tagNumber(), 0);
  EXPECT_TRUE(display.needsRedraw());
}

TEST(ValueDisplay, AHiddenDisplayNeverAsksForARedraw) {
  TextCatcher display(DisplayHidden);
  // Every other display starts needing a redraw. A hidden one does not, even right after
  // construction.
  EXPECT_FALSE(display.needsRedraw());
}

TEST(ValueDisplay, LookSettersMarkOnlyWhenTheLookChanges) {
  TextCatcher display;
  struct Setter {
    const char* name;
    void (*same)(ValueDisplay&);
    void (*other)(ValueDisplay&);
  };
  const Setter setters[] = {
      {"font", [](ValueDisplay& d) { d.setFontId(FontRegular); }, [](ValueDisplay& d) { d.setFontId(FontTiny); }},
      {"ink alpha only", [](ValueDisplay& d) { d.setInkColor({255, 255, 255, 200}); },
       [](ValueDisplay& d) { d.setInkColor(ColorCyan); }},
      {"paper", [](ValueDisplay& d) { d.setPaperColor(ColorBlack); }, [](ValueDisplay& d) { d.setPaperColor(ColorBlue); }},
      {"border", [](ValueDisplay& d) { d.setBorderColor(ColorBlack); }, [](ValueDisplay& d) { d.setBorderColor(ColorGrey); }},
      {"shade", [](ValueDisplay& d) { d.setShadeColor(ColorRed); }, [](ValueDisplay& d) { d.setShadeColor(ColorGreen); }},
      {"alignment", [](ValueDisplay& d) { d.setAlignment(AlignCenter); }, [](ValueDisplay& d) { d.setAlignment(AlignRight); }},
      {"style", [](ValueDisplay& d) { d.setDisplayStyle(0); }, [](ValueDisplay& d) { d.setDisplayStyle(DisplayShadowText); }},
      {"font style", [](ValueDisplay& d) { d.setFontStyle(0); }, [](ValueDisplay& d) { d.setFontStyle(TextBold); }},
  };
  for (const Setter& setter : setters) {
    // A new display for each setter keeps one setter's mark from hiding whether the next one
    // marks.
    TextCatcher fresh;
    fresh.markForRedraw(false);
    setter.same(fresh);
    EXPECT_FALSE(fresh.needsRedraw()) << setter.name;
    setter.other(fresh);
    EXPECT_TRUE(fresh.needsRedraw()) << setter.name;
  }
  display.setInkColor({255, 255, 255, 200});
  EXPECT_EQ(display.inkColor.alpha, 200) << "the alpha is stored although it does not mark";
}

TEST(ValueDisplay, SettersOfWhatIsNotSeenUntilPaintedDoNotMark) {
  TextCatcher display;
  display.markForRedraw(false);
  // These change only what is used while painting, and none of them sets the mark.
  display.setBackgroundOffset({3, 4});
  display.setTextTransparent(false);
  display.setConverter(writeHertz);
  EXPECT_FALSE(display.needsRedraw());
}

}  // namespace
