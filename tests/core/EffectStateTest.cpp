/*
 * Checks EffectState's rules for programs, values and host-change marks. Every value that enters
 * is clamped to 0..1, with NaN stored as 0, and an index or program number outside the tables is
 * ignored. Only host-side changes set bits that takeHostChanges returns and clears, while user
 * changes return the stored value instead. Each program keeps its own values and name, and a
 * program other than the current one can be read or restored without switching.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/EffectState.h"

namespace {

// One bit per parameter, so ParamCount must stay below 32; three parameters, for example, would
// give 0b111.
constexpr uint32_t allParameters = (1u << ParamCount) - 1;

TEST(EffectState, StartsWithTheFactoryProgramsAndTheFirstCurrent) {
  EffectState state;
  EXPECT_EQ(state.program(), 0);
  for (int32_t program = 0; program < factoryProgramCount; ++program) {
    EXPECT_STREQ(state.programName(program), factoryPrograms[program].name);
  }
  for (int32_t index = 0; index < ParamCount; ++index) EXPECT_EQ(state.value(index), defaultValue(index));
  // Construction sets no marks, so an editor begins with nothing pending.
  EXPECT_EQ(state.takeHostChanges(), 0u);
}

// What enters is made valid, whichever side it comes from; only a host's change is marked.
TEST(EffectState, ValuesAreMadeValidAndOnlyTheHostsAreMarked) {
  struct Case {
    float sent;
    float stored;
  };
  // Each sent value with what is stored for it: NaN becomes 0, and the infinities clamp to the
  // ends.
  const Case cases[] = {{0.25f, 0.25f},
                        {-1.0f, 0.0f},
                        {7.0f, 1.0f},
                        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                        {std::numeric_limits<float>::infinity(), 1.0f},
                        {-std::numeric_limits<float>::infinity(), 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    // A fresh state for each case, so no mark carries over from the one before.
    EffectState state;
    state.setFromHost(ParamTone, c.sent);
    EXPECT_EQ(state.value(ParamTone), c.stored);
    EXPECT_EQ(state.takeHostChanges(), 1u << ParamTone);
    // setFromUser returns the clamped value, so the caller learns what was kept without reading it
    // back.
    EXPECT_EQ(state.setFromUser(ParamFeedback, c.sent), c.stored);
    EXPECT_EQ(state.value(ParamFeedback), c.stored);
    // The earlier take cleared the Tone bit, and the user's change added none.
    EXPECT_EQ(state.takeHostChanges(), 0u);
  }
}

TEST(EffectState, IndicesAndProgramsOutsideTheTablesChangeNothing) {
  EffectState state;
  // A negative index, the first index past the table and a far one.
  for (int32_t index : {-1, static_cast<int32_t>(ParamCount), 1 << 20}) {
    state.setFromHost(index, 0.5f);
    // An ignored index reads as 0, both as the return value and through value().
    EXPECT_EQ(state.setFromUser(index, 0.5f), 0.0f);
    EXPECT_EQ(state.value(index), 0.0f);
  }
  // Out-of-range selections neither switch nor mark anything.
  for (int32_t program : {-1, factoryProgramCount, 1 << 30}) state.selectProgram(program);
  EXPECT_EQ(state.program(), 0);
  EXPECT_EQ(state.takeHostChanges(), 0u);
  EXPECT_STREQ(state.programName(-1), "");
  EXPECT_STREQ(state.programName(factoryProgramCount), "");
}

// Each program keeps its own values; selecting one marks every parameter for an editor.
TEST(EffectState, ProgramsKeepTheirOwnValuesAndNames) {
  EffectState state;
  state.setFromHost(ParamFeedback, 0.125f);
  state.renameProgram("Mine");
  // The edits to program 0 must survive the switch to 4.
  state.selectProgram(4);
  EXPECT_EQ(state.takeHostChanges(), allParameters);
  EXPECT_EQ(state.value(ParamFeedback), factoryPrograms[4].values[ParamFeedback]);
  EXPECT_STREQ(state.programName(4), factoryPrograms[4].name);
  float values[ParamCount];
  state.readValues(values);
  for (int32_t index = 0; index < ParamCount; ++index) EXPECT_EQ(values[index], factoryPrograms[4].values[index]);
  state.selectProgram(0);
  // Coming back finds the edited value, not the factory one.
  EXPECT_EQ(state.value(ParamFeedback), 0.125f);
  EXPECT_STREQ(state.programName(0), "Mine");
}

TEST(EffectState, ANameIsCutToTheLongestAHostTakes) {
  EffectState state;
  state.renameProgram(std::string(200, 'x').c_str());
  EXPECT_EQ(std::string(state.programName(0)), std::string(EffectState::longestProgramName, 'x'));
  // A null name keeps the name at the cut length.
  state.renameProgram(nullptr);
  EXPECT_EQ(std::string(state.programName(0)).size(), static_cast<size_t>(EffectState::longestProgramName));
}

// Another program than the current one is read and restored without a switch (what plays stays),
// made valid as it enters, and marked for an editor only when it is the one shown.
TEST(EffectState, AnyProgramIsReadAndRestoredWithoutASwitch) {
  EffectState state;
  state.selectProgram(5);
  // Clears the marks left by selecting 5, so only the restore's marks are seen below.
  state.takeHostChanges();
  float kept[ParamCount];
  state.readValues(2, kept);
  EXPECT_EQ(kept[ParamTone], factoryPrograms[2].values[ParamTone]);
  kept[ParamTone] = std::nanf("");
  kept[ParamFeedback] = 7.0f;
  state.restoreProgram(2, kept, "Kept");
  EXPECT_EQ(state.program(), 5);
  // Restoring a program that is not shown neither switches nor marks.
  EXPECT_EQ(state.takeHostChanges(), 0u);
  float read[ParamCount];
  state.readValues(2, read);
  EXPECT_EQ(read[ParamTone], 0.0f);
  // NaN came back as 0 and 7 as 1.
  EXPECT_EQ(read[ParamFeedback], 1.0f);
  EXPECT_STREQ(state.programName(2), "Kept");
  state.restoreProgram(5, kept, "Now");
  // Restoring the shown program marks every parameter.
  EXPECT_EQ(state.takeHostChanges(), allParameters);
  // Numbers outside the programs: zeros read, nothing restored.
  state.readValues(factoryProgramCount, read);
  EXPECT_EQ(read[ParamFeedback], 0.0f);
  // No expectation follows; the call only has to return.
  state.restoreProgram(-1, kept, "Nowhere");
}

}  // namespace
