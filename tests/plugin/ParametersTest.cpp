/*
 * Tests a plugin loaded through TestHost's entry point and driven by HostedEffect through dispatch
 * opcodes and parameter calls. Helpers wrap the text opcodes: reading parameter and program names,
 * units and read-outs, parsing typed text into a stored value, and renaming the current program.
 * The tests cover the default program's labels and how read-outs truncate and follow Sync (index
 * 3). They also cover the nine factory programs and edits kept in them, program-name length and
 * numbering, clamping of typed and host values, and independence from a decimal-comma locale.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "support/TestHost.h"
#include "plugin/Opcodes.h"

namespace {

class Parameters : public ::testing::Test {
 protected:
  std::string name(int32_t index) { return effect.readText(OP_GET_PARAM_NAME, index); }
  std::string unit(int32_t index) { return effect.readText(OP_GET_PARAM_UNIT, index); }
  std::string readout(int32_t index) { return effect.readText(OP_GET_PARAM_TEXT, index); }
  // The text is copied into a string the test owns because dispatch takes a writable pointer;
  // success means an answer of exactly 1.
  bool fromText(int32_t index, const char* text) {
    std::string copy = text;
    return effect.dispatch(OP_PARAM_FROM_TEXT, index, 0, copy.data()) == 1;
  }
  std::string programName() { return effect.readText(OP_GET_PROGRAM_NAME); }
  void rename(const std::string& text) {
    std::string copy = text;
    effect.dispatch(OP_SET_PROGRAM_NAME, 0, 0, copy.data());
  }

  TestHost host;
  HostedEffect effect{host.entry(), host};
};

TEST_F(Parameters, NamesUnitsAndReadOutsOfTheDefaultProgram) {
  struct Row {
    const char* name;
    const char* unit;
    const char* readout;
  };
  const Row rows[] = {
      {"Feedback", "%", "80"},    {"Sharpness", "%", "50"},    {"Tone", "Hz", "75"},
      {"Sync", "", "On"},         {"Speed", "Note", "1/32"},   {"Output Level", "%", "100"},
      {"Mix Level", "%", "100"},  {"Enable Speed", "", "On"},  {"Mono/Stereo", "", "Stereo"},
      {"???", "???", "???"},
  };
  for (int32_t i = 0; i < 10; ++i) {
    EXPECT_EQ(name(i), rows[i].name) << i;
    EXPECT_EQ(unit(i), rows[i].unit) << i;
    EXPECT_EQ(readout(i), rows[i].readout) << i;
  }
  EXPECT_EQ(name(-1), "???");
}

TEST_F(Parameters, ReadOutsTruncateAndFollowSync) {
  struct Case {
    int32_t index;
    float value;
    float sync;
    const char* readout;
  };
  // Sync is set before each row because it decides how Speed (index 4) reads. Read-outs truncate:
  // 0.83f times 100 falls just below 83, so it shows 82. With Sync off, Speed reads 0 at 0.0 and 9
  // at 1.0. With Sync on, 0.0 reads "1/1" and 1.0 reads "1/1 D". A Sync of 0.5 reads Off.
  const Case cases[] = {
      {2, 0.83f, 1, "82"},   {1, 0.24f, 1, "23"},     {4, 1.0f, 0, "9"},       {4, 0.0f, 0, "0"},
      {4, 0.3f, 1, "1/32"},  {4, 1.0f, 1, "1/32 D"},  {4, 0.0f, 1, "1/1"},     {4, 0.36f, 1, "1/1 T"},
      {3, 0.5f, 1, "Off"},   {7, 0.51f, 1, "On"},     {8, 0.5f, 1, "Mono"},    {0, 0.999f, 1, "99"},
  };
  for (const Case& c : cases) {
    effect.setParam(3, c.sync);
    effect.setParam(c.index, c.value);
    EXPECT_EQ(readout(c.index), c.readout) << "index " << c.index << " value " << c.value;
  }
  // With Sync off, Speed's unit changes from "Note" to "Hz".
  effect.setParam(3, 0.0f);
  EXPECT_EQ(unit(4), "Hz");
}

TEST_F(Parameters, FactoryProgramsAreListedAndSelectable) {
  const char* names[] = {"Default",        "Running LFO",   "A Bit Metal, No LFO",
                         "Strong Metal And LFO", "Light Vibrato", "Fast And Hard",
                         "Ringmodulation", "Wahwah Effect", "Add High Sound"};
  for (int32_t p = 0; p < 9; ++p) EXPECT_EQ(effect.readText(OP_GET_PROGRAM_NAME_AT, p), names[p]);
  // Before any program change, the default program holds Speed at 0.3.
  EXPECT_EQ(effect.param(4), 0.3f);
  effect.dispatch(OP_SET_PROGRAM, 0, 6);
  EXPECT_EQ(programName(), "Ringmodulation");
  EXPECT_EQ(effect.param(3), 0.0f);
  EXPECT_EQ(effect.param(1), 0.19f);
}

TEST_F(Parameters, EditsChangeTheCurrentProgramInPlace) {
  effect.dispatch(OP_SET_PROGRAM, 0, 6);
  // The edit goes into program 6 itself. After visiting program 2, whose parameter 0 is 0.8,
  // selecting 6 again brings back 0.125, and none of this reaches the host as automation.
  effect.setParam(0, 0.125f);
  effect.dispatch(OP_SET_PROGRAM, 0, 2);
  EXPECT_EQ(effect.param(0), 0.8f);
  effect.dispatch(OP_SET_PROGRAM, 0, 6);
  EXPECT_EQ(effect.param(0), 0.125f);
  EXPECT_TRUE(host.automations.empty());
}

TEST_F(Parameters, RenamingKeepsAtMostSixtyFourCharacters) {
  // Names longer than 64 characters are cut, here from 70 to 64. Renaming writes the current
  // program, so list entry 0 changes too.
  rename(std::string(70, 'a'));
  EXPECT_EQ(programName(), std::string(64, 'a'));
  rename("Short");
  EXPECT_EQ(programName(), "Short");
  EXPECT_EQ(effect.readText(OP_GET_PROGRAM_NAME_AT, 0), "Short");
}

TEST_F(Parameters, ProgramsNamedInitAreListedWithTheirNumber) {
  effect.dispatch(OP_SET_PROGRAM, 0, 2);
  rename("Init");
  // A program named exactly "Init" is listed with its one-based number, so index 2 gives "Init 3",
  // while the current name stays "Init". "Init " with a trailing space does not match and is
  // listed as written.
  EXPECT_EQ(effect.readText(OP_GET_PROGRAM_NAME_AT, 2), "Init 3");
  EXPECT_EQ(programName(), "Init");
  rename("Init ");
  EXPECT_EQ(effect.readText(OP_GET_PROGRAM_NAME_AT, 2), "Init ");
}

TEST_F(Parameters, TypedValuesAreStoredAsTheHostWouldExpect) {
  // Too small for a double: 0, however many digits it takes to say so.
  const std::string tinyWithManyZeros = "0." + std::string(330, '0') + "1";
  struct Case {
    int32_t index;
    const char* text;
    float stored;
  };
  // Every row first stores 0.77, so an unchanged value would show. Text reads like "%f" on its
  // leading number, and on indices 0 to 2 the reading is divided by 100: "42.5" gives 0.425, "
  // 12%" gives 0.12 and the hex float "0x1.4p5" (40) gives 0.4. Out-of-range readings clamp, so
  // "150" and "inf" give 1 and "-5" and "-inf" give 0. Unreadable text, "nan" and an underflowing
  // text store 0.
  const Case cases[] = {
      {0, "150", 1.0f},     {0, "-5", 0.0f},      {7, "0.6", 1.0f},      {8, "1", 1.0f},
      {3, "0.4", 0.0f},     {1, "42.5", 0.425f},  {1, "  12%", 0.12f},   {1, "+30", 0.3f},
      {5, "abc", 0.0f},     {6, "", 0.0f},        {2, "5e1", 0.5f},      {0, "inf", 1.0f},
      {0, "-inf", 0.0f},    {0, "nan", 0.0f},     {0, "1e999", 1.0f},    {0, "1e-999", 0.0f},
      {4, "-0", 0.0f},      {7, "nan", 0.0f},     {8, "inf", 1.0f},      {1, "0x1.4p5", 0.4f},
      {0, tinyWithManyZeros.c_str(), 0.0f},
  };
  for (const Case& c : cases) {
    effect.setParam(c.index, 0.77f);
    EXPECT_TRUE(fromText(c.index, c.text)) << c.text;
    EXPECT_FLOAT_EQ(effect.param(c.index), c.stored) << "index " << c.index << " text '" << c.text << "'";
  }
  // Only indices outside the parameters answer other than 1; unreadable text still answers 1 and
  // stores 0.
  EXPECT_FALSE(fromText(9, "50"));
  EXPECT_FALSE(fromText(-1, "50"));
  EXPECT_TRUE(host.automations.empty());
}

TEST_F(Parameters, HostValuesAreKeptInsideZeroToOne) {
  struct Case {
    float sent;
    float stored;
  };
  // Host values clamp into 0 to 1: NaN is taken as 0 and each infinity as its end of the range.
  const Case cases[] = {{0.5f, 0.5f},
                        {1.5f, 1.0f},
                        {-0.25f, 0.0f},
                        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                        {std::numeric_limits<float>::infinity(), 1.0f},
                        {-std::numeric_limits<float>::infinity(), 0.0f}};
  for (const Case& c : cases) {
    effect.setParam(2, c.sent);
    EXPECT_EQ(effect.param(2), c.stored) << c.sent;
  }
  // A write to index 9 is dropped, and reads outside the parameters give 0.
  effect.setParam(9, 0.5f);
  EXPECT_EQ(effect.param(9), 0.0f);
  EXPECT_EQ(effect.param(-1), 0.0f);
}

TEST_F(Parameters, VendorText) { EXPECT_EQ(effect.readText(OP_GET_VENDOR_TEXT), "Quennbrik"); }

// A host may run with a locale whose decimal mark is a comma; typed values must not change meaning.
TEST_F(Parameters, NumbersDoNotDependOnTheHostsLocale) {
  // Comma-locale names differ by platform, so each name is tried until one is accepted and
  // actually uses a comma.
  const char* commaLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "German_Germany.1252", "German", "fr_FR.UTF-8"};
  std::string previous = setlocale(LC_ALL, nullptr);
  const char* chosen = nullptr;
  for (const char* name : commaLocales) {
    if (setlocale(LC_ALL, name) != nullptr && localeconv()->decimal_point[0] == ',') {
      chosen = name;
      break;
    }
  }
  if (chosen == nullptr) {
    // The locale is restored before skipping because GTEST_SKIP returns from the test.
    setlocale(LC_ALL, previous.c_str());
    GTEST_SKIP() << "no locale with a decimal comma on this machine";
  }
  // Under the comma locale, "42.5" must still read as 42.5, and the read-outs must not change.
  EXPECT_TRUE(fromText(1, "42.5"));
  EXPECT_FLOAT_EQ(effect.param(1), 0.425f);
  effect.setParam(0, 0.5f);
  EXPECT_EQ(readout(0), "50");
  effect.setParam(3, 1.0f);
  effect.setParam(4, 0.0f);
  EXPECT_EQ(readout(4), "1/1");
  setlocale(LC_ALL, previous.c_str());
}

}  // namespace
