// The command line: what it takes, what it refuses and how, and the values it starts with.
#include <gtest/gtest.h>

#include <cmath>

#include "commandline/ToolError.h"
#include "jack/Options.h"
#include "jack/StartingValues.h"

namespace {

// Puts a program name in front as argv[0], so each test lists only the arguments.
ApplicationOptions parse(std::vector<const char*> words) {
  words.insert(words.begin(), "dravenhol");
  return parseApplicationOptions(static_cast<int>(words.size()), words.data());
}

TEST(ApplicationOptions, TakesEveryOption) {
  ApplicationOptions options = parse({"--connect", "--name", "guitar", "--program", "Light Vibrato", "--set",
                                      "Feedback=40", "--set", "Mono/Stereo=Mono", "--no-gui", "--fresh",
                                      "--start-server"});
  EXPECT_TRUE(options.connect);
  EXPECT_EQ(options.clientName, "guitar");
  EXPECT_EQ(options.program, "Light Vibrato");
  // Repeated --set options accumulate in order as name/value pairs, split at the '='.
  ASSERT_EQ(options.typedValues.size(), 2u);
  EXPECT_EQ(options.typedValues[1], std::make_pair(std::string("Mono/Stereo"), std::string("Mono")));
  EXPECT_TRUE(options.noGui && options.fresh && options.startServer);
  EXPECT_FALSE(options.help || options.version);
  EXPECT_TRUE(parse({"--help"}).help);
  EXPECT_TRUE(parse({"--version"}).version);
  EXPECT_EQ(parse({}).clientName, "dravenhol");
  // A player's channels are 1 to 16.
  EXPECT_EQ(parse({}).midiChannel, everyChannel);
  // Channels are stored zero-based: 1 becomes 0 and 16 becomes 15. When the option repeats, the
  // last one wins, and "omni" gives everyChannel.
  EXPECT_EQ(parse({"--midi-channel", "1"}).midiChannel, 0);
  EXPECT_EQ(parse({"--midi-channel", "16"}).midiChannel, 15);
  EXPECT_EQ(parse({"--midi-channel", "10", "--midi-channel", "omni"}).midiChannel, everyChannel);
}

// Each case must throw UsageError. Its message is matched as a substring, so a case gives only the
// part that sets it apart, e.g. not "17".
TEST(ApplicationOptions, RefusesWhatItCannotTake) {
  struct Case {
    std::vector<const char*> words;
    const char* message;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown argument --bogus (see dravenhol --help)"},
      {{"input.wav"}, "unknown argument input.wav"},
      {{"--program"}, "--program needs a value"},
      {{"--set", "Feedback"}, "--set expects NAME=VALUE, got 'Feedback'"},
      {{"--name", ""}, "--name needs a name"},
      {{"--midi-channel", "0"}, "--midi-channel takes 1 to 16 or omni, not \"0\""},
      {{"--midi-channel", "17"}, "not \"17\""},
      {{"--midi-channel", "2x"}, "not \"2x\""},
      {{"--midi-channel"}, "--midi-channel needs a value"},
  };
  for (const Case& c : cases) {
    try {
      parse(c.words);
      // Reached only when parsing returned instead of throwing.
      ADD_FAILURE() << c.message;
    } catch (const UsageError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

TEST(StartingValues, TheProgramThenEachValueAsQpxhostReadsThem) {
  EffectState state;
  // Program and parameter names match regardless of case. "light vibrato" selects program 4, and
  // Feedback=40 is read as a percentage, giving 0.4.
  ApplicationOptions options = parse({"--program", "light vibrato", "--set", "Feedback=40", "--set", "mono/stereo=Mono"});
  applyStartingValues(state, options);
  EXPECT_EQ(state.program(), 4);
  EXPECT_NEAR(state.value(ParamFeedback), 0.4f, 1e-6f);
  EXPECT_EQ(state.value(ParamMonoStereo), 0.0f);
  // A parameter left unset keeps program 4's factory value, because the program is applied before
  // the --set values.
  EXPECT_EQ(state.value(ParamTone), factoryPrograms[4].values[ParamTone]);
  // A program may also be given by its number.
  applyStartingValues(state, parse({"--program", "7"}));
  EXPECT_EQ(state.program(), 7);
}

// A fresh state for each case. The messages list the valid choices, and a non-numeric value is
// refused with what it would have read as.
TEST(StartingValues, RefusesWhatNamesNothingOrReadsOtherwise) {
  struct Case {
    std::vector<const char*> words;
    const char* message;
  };
  const Case cases[] = {
      {{"--program", "9"}, "unknown program 9: the programs are 0 to 8"},
      {{"--program", "Loud"}, "unknown program \"Loud\"; the programs are \"Default\""},
      {{"--set", "Colour=3"}, "unknown parameter \"Colour\"; the parameters are \"Feedback\""},
      {{"--set", "Feedback=loud"}, "--set Feedback=loud reads as \"0\""},
  };
  for (const Case& c : cases) {
    EffectState state;
    try {
      applyStartingValues(state, parse(c.words));
      ADD_FAILURE() << c.message;
    } catch (const ToolError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

}  // namespace
