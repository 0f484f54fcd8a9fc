// What a controller's MIDI asks of the effect: program changes and the default controller map,
// running status, system messages in between, other channels and values beyond the programs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jack/MidiInput.h"

namespace {

using Kind = MidiAction::Kind;

// Each call uses a fresh reader and hands it every byte in one read, so no running status or
// partial message carries from one case to the next; actions come back in the order the reader
// emits them.
std::vector<MidiAction> actionsOf(const std::vector<uint8_t>& bytes, int channel = everyChannel) {
  MidiReader reader(channel);
  std::vector<MidiAction> actions;
  reader.read(bytes.data(), bytes.size(), [&](const MidiAction& action) { actions.push_back(action); });
  return actions;
}

// Renders each action as "program N; " or "parameter N=V; ", and std::to_string prints six
// decimals (0.25 becomes "0.250000"); no actions give "".
std::string describe(const std::vector<MidiAction>& actions) {
  std::string text;
  for (const MidiAction& a : actions) {
    text += (a.kind == Kind::Program ? "program " : "parameter ") + std::to_string(a.number);
    if (a.kind == Kind::Parameter) text += "=" + std::to_string(a.value);
    text += "; ";
  }
  return text;
}

TEST(MidiReader, ReadsTheMessagesItAnswersAndPassesOverTheRest) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int channel;
    const char* actions;
  };
  // Controllers 20 to 28 map to parameters 0 to 8, and values read as value/127: running status
  // {0xB0, 20, 10, 20, 127, 22, 0} gives 10/127 ≈ 0.078740, then 1.0, then parameter 2 at 0. After
  // a note-on status (two data bytes), 0xC0 takes one data byte, so 3 and 4 are two program
  // changes. Real-time bytes 0xF8 and 0xFE leave 20 and 64 as one message (64/127 ≈ 0.503937). The
  // channel given to the reader is the status byte's low nibble, so 3 answers 0xC3 and 0xB3.
  const Case cases[] = {
      {"program change", {0xC0, 6}, everyChannel, "program 6; "},
      {"program change on any channel", {0xCF, 2}, everyChannel, "program 2; "},
      {"a program beyond the last", {0xC0, 9, 0xC0, 127}, everyChannel, ""},
      {"the first and last controllers of the map", {0xB0, 20, 0, 0xB0, 28, 127}, everyChannel,
       "parameter 0=0.000000; parameter 8=1.000000; "},
      {"a controller outside the map", {0xB0, 19, 64, 0xB0, 29, 64, 0xB0, 7, 100}, everyChannel, ""},
      {"running status", {0xB0, 20, 10, 20, 127, 22, 0}, everyChannel,
       "parameter 0=0.078740; parameter 0=1.000000; parameter 2=0.000000; "},
      {"running status across a note", {0x90, 60, 100, 61, 100, 0xC0, 3, 4}, everyChannel, "program 3; program 4; "},
      {"real-time bytes inside a message", {0xB0, 0xF8, 20, 0xFE, 64}, everyChannel, "parameter 0=0.503937; "},
      // Its data bytes are not read with the status before it, nor is what follows its end.
      {"system exclusive", {0xC0, 1, 0xF0, 0x7E, 5, 0xF7, 2}, everyChannel, "program 1; "},
      {"a system message ends running status", {0xC0, 1, 0xF2, 0, 0, 2}, everyChannel, "program 1; "},
      {"data without any status", {20, 64, 5}, everyChannel, ""},
      {"a message cut short, then the next", {0xB0, 20, 0xC0, 7}, everyChannel, "program 7; "},
      {"the channel listened to", {0xC3, 2, 0xB3, 21, 127}, 3, "program 2; parameter 1=1.000000; "},
      {"another channel", {0xC0, 2, 0xB4, 21, 127, 0xC2, 5}, 3, ""},
      {"pitch bend and aftertouch", {0xE0, 0, 64, 0xD0, 20, 0xA0, 20, 1}, everyChannel, ""},
  };
  // The `what` text names the case that failed.
  for (const Case& c : cases) {
    EXPECT_EQ(describe(actionsOf(c.bytes, c.channel)), c.actions) << c.what;
  }
}

// A message split over two reads (as a stream hands it) reads as one.
TEST(MidiReader, AMessageSplitOverReadsIsOneMessage) {
  // One reader across three reads, so a half-read message and the running status are kept between
  // calls.
  MidiReader reader;
  std::vector<MidiAction> actions;
  auto take = [&](const MidiAction& action) { actions.push_back(action); };
  const uint8_t first[] = {0xB0, 22};
  const uint8_t second[] = {127, 0xC0};
  const uint8_t third[] = {8};
  reader.read(first, sizeof first, take);
  // The first read stops after the controller number, so there is nothing to report yet.
  EXPECT_TRUE(actions.empty());
  reader.read(second, sizeof second, take);
  // 127 completes controller 22 (parameter 2), 0xC0 starts a program change, and the third read's
  // 8 finishes it.
  reader.read(third, sizeof third, take);
  EXPECT_EQ(describe(actions), "parameter 2=1.000000; program 8; ");
}

TEST(MidiReader, AnActionReachesTheStateAsAHostsChange) {
  EffectState state;
  // Draining the new state's pending changes first leaves only this action's bit in the next take.
  state.takeHostChanges();
  applyMidiAction(state, {Kind::Parameter, ParamTone, 0.25f});
  EXPECT_EQ(state.value(ParamTone), 0.25f);
  EXPECT_EQ(state.takeHostChanges(), 1u << ParamTone);
  applyMidiAction(state, {Kind::Program, 6, 0.0f});
  EXPECT_EQ(state.program(), 6);
  // A program change reports every parameter as changed: one bit for each of the ParamCount
  // parameters.
  EXPECT_EQ(state.takeHostChanges(), (1u << ParamCount) - 1);
}

}  // namespace
