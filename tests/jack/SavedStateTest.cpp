// The state file: what is written reads back bit for bit, every program as it was left, anything
// that is not a whole state is refused with a reason, the first version's file still reads, and a
// write that fails leaves the old file as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "jack/SavedState.h"
#include "support/ToolRun.h"

namespace {

// Program 2 edited and renamed, then left for program 5, edited too.
SavedState editedState() {
  // Program 2's edits and new name must survive the switch to program 5, because captureState
  // records every program and not just the current one.
  EffectState state;
  state.selectProgram(2);
  state.setFromUser(ParamTone, 0.0625f);
  state.renameProgram("Mine # with a hash");
  state.selectProgram(5);
  state.setFromUser(ParamFeedback, 0.123456789f);
  // Values such as 0.123456789 and 1/3 need nine significant digits to come back as the same
  // float.
  state.setFromUser(ParamSpeed, 1.0f / 3.0f);
  state.setFromUser(ParamMonoStereo, 0.0f);
  return captureState(state);
}

// memcmp compares the values bit for bit, so any rounding on a write and read, or -0 in place of
// 0, counts as a difference.
bool sameState(const SavedState& a, const SavedState& b) {
  if (a.program != b.program) return false;
  for (int32_t p = 0; p < factoryProgramCount; ++p) {
    const SavedProgram& x = a.programs[p];
    const SavedProgram& y = b.programs[p];
    if (x.name != y.name || std::memcmp(x.values, y.values, sizeof x.values) != 0) return false;
  }
  return true;
}

TEST(SavedState, WhatIsWrittenReadsBackAndRestoresTheProgramAndItsValues) {
  ScratchFolder folder;
  std::string path = folder.path("config/dravenhol/name.state");
  SavedState saved = editedState();
  std::string why;
  ASSERT_TRUE(writeStateFile(path, saved, why)) << why;
  std::optional<SavedState> read = readStateFile(path, why);
  ASSERT_TRUE(read) << why;
  EXPECT_TRUE(sameState(*read, saved));
  EffectState restored;
  // Restoring into a fresh state and capturing again must give the same state.
  restoreState(restored, *read);
  EXPECT_TRUE(sameState(captureState(restored), saved));
  // A user reads it: names, numbers and the panel's read-outs.
  std::string text = fileContents(path);
  // The current program's line carries that program's name as a comment (program 5's factory name,
  // since only program 2 was renamed).
  EXPECT_NE(text.find("program = 5  # Fast And Hard"), std::string::npos) << text;
  // A '#' inside a program name is kept as part of the name and does not start a comment.
  EXPECT_NE(text.find("[2] Mine # with a hash\n"), std::string::npos) << text;
  // Values are written with eight decimals, followed by the panel's read-out as a comment, e.g. "#
  // 12%".
  EXPECT_NE(text.find("Feedback = 0.12345679  # 12%"), std::string::npos) << text;
  EXPECT_NE(text.find("Mono/Stereo = 0  # Mono"), std::string::npos) << text;
}

TEST(SavedState, AFileThatIsNoWholeStateIsRefusedWithItsReason) {
  std::string whole = formatState(editedState());
  // Removes the first line containing `line`, up to and including its newline. "Tone =" first
  // appears in program 0's section, hence "program 0 has no Tone".
  auto without = [&](const std::string& line) {
    std::string text = whole;
    size_t at = text.find(line);
    return text.erase(at, text.find('\n', at) - at + 1);
  };
  // Replaces only the first occurrence.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = whole;
    return text.replace(text.find(from), from.size(), to);
  };
  struct Case {
    const char* what;
    std::string text;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", "", "cut short"},
      {"cut in the middle", whole.substr(0, whole.size() / 2), "cut short"},
      {"without a parameter", without("Tone ="), "program 0 has no Tone"},
      {"without the program", without("program ="), "it has no program"},
      {"without a program's section", without("[8]"), "it has no program 8"},
      {"a section named twice", replaced("[8]", "[7]"), "program 7 twice"},
      {"a section beyond the last", replaced("[8]", "[9]"), "names no program 0 to 8"},
      {"a section without a number", replaced("[8]", "[]"), "names no program"},
      {"a value outside the sections", replaced("\n[0]", "\nTone = 0.5\n[0]"), "after values outside one"},
      {"an unknown name", replaced("Tone =", "Colour ="), "there is no parameter \"Colour\""},
      {"a value beyond 1", replaced("Tone = 0.83", "Tone = 1.5"), "Tone's value \"1.5\" is not a number from 0 to 1"},
      {"a word for a value", replaced("Tone = 0.83", "Tone = loud"), "Tone's value \"loud\""},
      {"not a number", replaced("Tone = 0.83", "Tone = nan"), "Tone's value \"nan\""},
      {"a program beyond the last", replaced("program = 5", "program = 9"), "the program \"9\" is not 0 to 8"},
      {"a line without =", replaced("Tone = 0.83", "Tone 0.75"), "is no NAME = VALUE"},
      {"something after the end", whole + "Tone = 0.5\n", "something after the end"},
      {"binary garbage", std::string("\x7f" "ELF\x02\x01\x01\0\0", 9), "line 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    // On failure, parseState returns no state and says why in `why`; the reason is matched as a
    // substring.
    EXPECT_FALSE(parseState(c.text, why));
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
}

// Comments, blank lines, spaces and the names' case are the user's to change.
TEST(SavedState, AHandEditedFileReads) {
  std::string text = formatState(editedState());
  // "Feedback = " is 11 characters; it becomes a blank line, an indent, upper case and no space
  // before the '='.
  text.replace(text.find("Feedback = "), 11, "\n  FEEDBACK=   ");
  std::string why;
  // A comment and a blank line are added before the text.
  std::optional<SavedState> read = parseState("# mine\n\n" + text, why);
  ASSERT_TRUE(read) << why;
  EXPECT_TRUE(sameState(*read, editedState()));
}

// The first version kept the current program's values alone: they come back over the factory's.
TEST(SavedState, TheFirstVersionsFileReadsAsTheFactoryProgramsWithTheCurrentOneKept) {
  // The first version's format has one program line and one value per parameter with no sections,
  // and it ends with "end".
  std::string text = "program = 4  # Light Vibrato\n";
  float values[ParamCount];
  for (int32_t i = 0; i < ParamCount; ++i) {
    values[i] = i == ParamFeedback ? 0.25f : factoryPrograms[4].values[i];
    char number[32];
    // "%.9g" gives enough digits for each float to read back bit for bit.
    std::snprintf(number, sizeof number, "%.9g", static_cast<double>(values[i]));
    text += std::string(parameterTable[i].name) + " = " + number + "\n";
  }
  std::string why;
  std::optional<SavedState> read = parseState(text + "end\n", why);
  ASSERT_TRUE(read) << why;
  // Only the current program and program 4's values are set; every other program stays as a
  // default SavedState holds it.
  SavedState expected;
  expected.program = 4;
  std::memcpy(expected.programs[4].values, values, sizeof values);
  EXPECT_TRUE(sameState(*read, expected));
  // Without a line of it, it is refused as before.
  text.erase(text.find("Tone ="), text.find('\n', text.find("Tone =")) - text.find("Tone =") + 1);
  EXPECT_FALSE(parseState(text + "end\n", why));
  EXPECT_EQ(why, "it has no Tone");
}

TEST(SavedState, AFailedWriteLeavesTheOldFile) {
  ScratchFolder folder;
  std::string path = folder.path("dravenhol/dravenhol.state");
  std::string why;
  // Writes a default state first, so there is an old file to keep.
  ASSERT_TRUE(writeStateFile(path, SavedState{}, why));
  std::string before = fileContents(path);
  // The new file cannot be made where a folder takes its name.
  ASSERT_EQ(mkdir((path + ".new").c_str(), 0755), 0);
  EXPECT_FALSE(writeStateFile(path, editedState(), why));
  // The reason names the file's path.
  EXPECT_NE(why.find(path), std::string::npos) << why;
  EXPECT_EQ(fileContents(path), before);
}

TEST(SavedState, TheFileLivesInTheUsersConfigurationFolder) {
  struct Case {
    const char* config;
    const char* home;
    const char* path;
  };
  const Case cases[] = {
      {"/c", "/h", "/c/dravenhol/guitar.state"},
      // A relative XDG_CONFIG_HOME is to be ignored.
      {"relative", "/h", "/h/.config/dravenhol/guitar.state"},
      {nullptr, "/h", "/h/.config/dravenhol/guitar.state"},
      {nullptr, nullptr, ""},
  };
  // The environment is saved here and set again afterwards, so later tests see the same values.
  std::string config = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
  std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  for (const Case& c : cases) {
    // A null entry unsets the variable.
    c.config ? setenv("XDG_CONFIG_HOME", c.config, 1) : unsetenv("XDG_CONFIG_HOME");
    c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
    // An absolute XDG_CONFIG_HOME gives "<it>/dravenhol/<name>.state". Otherwise HOME gives
    // "<HOME>/.config/dravenhol/<name>.state", and with neither the path is "".
    EXPECT_EQ(stateFilePath("guitar"), c.path);
  }
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  setenv("HOME", home.c_str(), 1);
}

}  // namespace
