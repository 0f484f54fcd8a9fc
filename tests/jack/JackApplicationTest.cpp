// The dravenhol application on a dummy JACK server of the test's own: what it plays against
// qpxhost's renders and the core's processor, following a timebase master's transport. The test
// client plays into it and records it in the same cycle (JackTestClient.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <atomic>
#include <chrono>
#include <limits>
#include <thread>

#include "ChainReference.h"
#include "JackApplicationFixture.h"
#include "core/FactoryPrograms.h"
#include "jack/MidiInput.h"
#include "jack/SavedState.h"

namespace {

constexpr int64_t inputFrames = 32768;
// Far more silent periods than the start takes on a loaded machine.
constexpr int64_t mostSilentPeriods = 400;
constexpr double tempo = 120.0;
constexpr int32_t period = 256;

std::string exactText(double number) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", number);
  return text;
}

using JackApplicationSound = JackApplicationFixture;

TEST_F(JackApplicationSound, WithoutATransportItPlaysAsQpxhostRendersAtTheServersPeriod) {
  struct Case {
    int32_t program;
    int32_t period;
  };
  for (const Case& c : {Case{1, 256}, Case{6, 128}}) {
    SCOPED_TRACE("program " + std::to_string(c.program) + ", period " + std::to_string(c.period));
    ASSERT_NO_FATAL_FAILURE(startServer(c.period));
    StereoSound input = testInput(inputFrames);
    StereoSound recording;
    ASSERT_NO_FATAL_FAILURE(cleanTake({"--no-gui", "--fresh", "--program", std::to_string(c.program)}, input, recording));
    if (IsSkipped()) return;
    auto runAfter = [&](int64_t) { return ChainRun{factoryPrograms[c.program].values, c.period, nullptr}; };
    std::optional<int64_t> silent = silentPeriodsBefore(runAfter, input, recording, mostSilentPeriods);
    ASSERT_TRUE(silent) << "no count of silent periods gives the first recorded period";
    StereoSound expected = qpxhostRenderAfterSilence(
        input, *silent * c.period, {"--program", std::to_string(c.program), "--block", std::to_string(c.period)});
    EXPECT_TRUE(sameSamples(recording, expected));
    stopApplication();
    stopServer();
  }
}

// An edit to a program survives a switch to another and a quit: started on that program again, it
// plays the program as edited.
TEST_F(JackApplicationSound, AProgramEditedAndLeftForAnotherPlaysAsEditedAtTheNextStart) {
  constexpr int32_t program = 2;
  ASSERT_NO_FATAL_FAILURE(startServer(period));
  for (const std::vector<std::string>& run : {std::vector<std::string>{"--no-gui", "--fresh", "--program", "2", "--set", "Feedback=40"},
                                              std::vector<std::string>{"--no-gui", "--program", "5"}}) {
    startApplication(run, false);
    ASSERT_TRUE(client->waitForPorts("dravenhol"));
    ASSERT_EQ(stopApplication().exitCode, 0);
  }
  std::string why;
  std::optional<SavedState> kept = readStateFile(statePath(), why);
  ASSERT_TRUE(kept) << why;
  ASSERT_EQ(kept->program, 5);
  const float* edited = kept->programs[program].values;
  ASSERT_NE(edited[ParamFeedback], factoryPrograms[program].values[ParamFeedback]);
  StereoSound input = testInput(inputFrames);
  StereoSound recording;
  ASSERT_NO_FATAL_FAILURE(cleanTake({"--no-gui", "--program", std::to_string(program)}, input, recording));
  if (IsSkipped()) return;
  auto runAfter = [&](int64_t) { return ChainRun{edited, period, nullptr}; };
  std::optional<int64_t> silent = silentPeriodsBefore(runAfter, input, recording, mostSilentPeriods);
  ASSERT_TRUE(silent) << "no count of silent periods gives the first recorded period";
  StereoSound expected = qpxhostRenderAfterSilence(
      input, *silent * period,
      {"--program", std::to_string(program), "--set", "Feedback=40", "--block", std::to_string(period)});
  EXPECT_TRUE(sameSamples(recording, expected));
}

// MIDI from a controller lands at the start of the cycle it arrives in: the chain sounds as a
// processor whose values change at exactly those cycles.
TEST_F(JackApplicationSound, MidiProgramChangesAndControllersSoundFromTheCycleTheyArriveIn) {
  struct Change {
    int64_t cycle;
    std::vector<uint8_t> bytes;
  };
  struct Case {
    const char* what;
    std::vector<Change> changes;
    std::vector<std::string> arguments;
  };
  // Feedback is controller 20; the second case's sweep comes with running status.
  const Case cases[] = {
      {"program change 6", {{0, {0xC0, 6}}}, {}},
      {"a Feedback sweep", {{10, {0xB0, 20, 0}}, {20, {20, 64}}, {30, {20, 127}}, {40, {0xB0, 21, 0}}}, {}},
      {"another channel than the one listened to", {{5, {0xC1, 6}}, {6, {0xC2, 3}}}, {"--midi-channel", "3"}},
  };
  ASSERT_NO_FATAL_FAILURE(startServer(period));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // What the state holds from each cycle on, as the application reads the bytes.
    std::vector<std::pair<int64_t, std::vector<float>>> valuesFrom;
    EffectState state;
    state.selectProgram(1);
    MidiReader reader(c.arguments.empty() ? everyChannel : 2);
    std::vector<float> values(factoryPrograms[1].values, factoryPrograms[1].values + ParamCount);
    valuesFrom.emplace_back(std::numeric_limits<int64_t>::min(), values);
    for (const Change& change : c.changes) {
      client->sendMidiAt(change.cycle * period, change.bytes);
      reader.read(change.bytes.data(), change.bytes.size(), [&](const MidiAction& action) { applyMidiAction(state, action); });
      float now[ParamCount];
      state.readValues(now);
      valuesFrom.emplace_back(change.cycle, std::vector<float>(now, now + ParamCount));
    }
    std::vector<std::string> arguments{"--no-gui", "--fresh", "--program", "1"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    StereoSound input = testInput(inputFrames);
    StereoSound recording;
    ASSERT_NO_FATAL_FAILURE(cleanTake(arguments, input, recording));
    if (IsSkipped()) return;
    auto valuesAt = [&](int64_t cycle) {
      const float* latest = nullptr;
      for (const auto& [from, held] : valuesFrom) {
        if (from <= cycle) latest = held.data();
      }
      return latest;
    };
    auto runAfter = [&](int64_t) { return ChainRun{nullptr, period, nullptr, valuesAt}; };
    std::optional<int64_t> silent = silentPeriodsBefore(runAfter, input, recording, mostSilentPeriods);
    ASSERT_TRUE(silent) << "no count of silent periods gives the first recorded period";
    EXPECT_TRUE(sameSamples(recording, coreRender(runAfter(*silent), input, *silent)));
    stopApplication();
    // A fresh test client, without this case's MIDI.
    client.reset();
    client = std::make_unique<JackTestClient>();
  }
}

// The server's period changes under the running chain, as PipeWire changes its quantum: the
// sound goes on as the effect's. The program has no LFO, whose sound depends on the block only
// through where its steps fall, so one processor at the smaller period is the reference all along.
TEST_F(JackApplicationSound, APeriodChangedWhileItPlaysLeavesTheSoundTheEffects) {
  constexpr int32_t program = 2;
  constexpr int32_t smaller = 128;
  constexpr int takes = 4;
  ASSERT_NO_FATAL_FAILURE(startServer(period));
  StereoSound input = testInput(inputFrames);
  StereoSound recording;
  // Again, from the first period, when the server reported an xrun during a take (cleanTake).
  for (int take = 0;; ++take) {
    if (take == takes) GTEST_SKIP() << "the server reported an xrun in each of " << takes << " takes";
    ASSERT_TRUE(client->changePeriod(period));
    ASSERT_NO_FATAL_FAILURE(startApplication({"--no-gui", "--fresh", "--program", std::to_string(program)}));
    int xruns = client->xruns();
    bool changed = false;
    std::atomic<bool> played{false};
    std::thread changer([&] {
      while (client->recordedFrames() < inputFrames / 2 && !played) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      changed = client->changePeriod(smaller);
    });
    recording = client->playAndRecord(input);
    played = true;
    changer.join();
    ASSERT_TRUE(changed) << "the server refused the new period";
    ASSERT_EQ(client->period(), smaller);
    if (client->xruns() == xruns) break;
    stopApplication();
  }
  auto runAfter = [&](int64_t) { return ChainRun{factoryPrograms[program].values, smaller, nullptr}; };
  std::optional<int64_t> silent = silentPeriodsBefore(runAfter, input, recording, 2 * mostSilentPeriods);
  ASSERT_TRUE(silent) << "no count of silent periods gives the first recorded period";
  StereoSound expected = qpxhostRenderAfterSilence(
      input, *silent * smaller, {"--program", std::to_string(program), "--block", std::to_string(smaller)});
  EXPECT_TRUE(sameSamples(recording, expected));
  EXPECT_EQ(stopApplication().exitCode, 0) << "it did not outlive the change";
}

// The master rolls from a bar line before the application starts, so its first cycle meets the
// transport at some beat: a host's render from that beat at the tempo sounds the same.
TEST_F(JackApplicationSound, FollowingATimebaseMasterItPlaysAsQpxhostRendersAtTheTempo) {
  constexpr int32_t program = 0;
  ASSERT_NO_FATAL_FAILURE(startServer(period));
  ASSERT_TRUE(client->rollAt(tempo));
  StereoSound input = testInput(inputFrames);
  StereoSound recording;
  ASSERT_NO_FATAL_FAILURE(cleanTake({"--no-gui", "--fresh", "--program", std::to_string(program)}, input, recording));
  if (IsSkipped()) return;
  MasterLog log{client->cycleFrames(), client->cycleQuarters(), client->cycleRolling()};
  auto runAfter = [&](int64_t silent) {
    return ChainRun{factoryPrograms[program].values, period, masterTransport(log, period, silent, tempo)};
  };
  std::optional<int64_t> silent = silentPeriodsBefore(runAfter, input, recording, mostSilentPeriods);
  ASSERT_TRUE(silent) << "no count of silent periods gives the first recorded period";
  double startBeat = quartersAtFrame(static_cast<int64_t>(log.frames.front()) - *silent * period, tempo);
  StereoSound expected = qpxhostRenderAfterSilence(input, *silent * period,
                                                   {"--program", std::to_string(program), "--block",
                                                    std::to_string(period), "--bpm", exactText(tempo), "--start-beat",
                                                    exactText(startBeat)});
  EXPECT_TRUE(sameSamples(recording, expected));
}

// A relocation while rolling realigns the LFO at the cycle the transport jumps, as in a host.
TEST_F(JackApplicationSound, ARelocationRealignsTheLfoWhereTheTransportJumps) {
  constexpr int32_t program = 3;
  constexpr int64_t relocationFrame = 40 * period;
  constexpr jack_nframes_t target = 5 * 88200 + 1234;
  ASSERT_NO_FATAL_FAILURE(startServer(period));
  ASSERT_TRUE(client->rollAt(tempo));
  client->relocateAt(relocationFrame, target);
  StereoSound input = testInput(inputFrames);
  StereoSound recording;
  ASSERT_NO_FATAL_FAILURE(cleanTake({"--no-gui", "--fresh", "--program", std::to_string(program)}, input, recording));
  if (IsSkipped()) return;
  MasterLog log{client->cycleFrames(), client->cycleQuarters(), client->cycleRolling()};
  ASSERT_NE(std::find(log.frames.begin(), log.frames.end(), target), log.frames.end())
      << "the transport never reached the target";
  auto runAfter = [&](int64_t silent) {
    return ChainRun{factoryPrograms[program].values, period, masterTransport(log, period, silent, tempo)};
  };
  std::optional<int64_t> silent = silentPeriodsBefore(runAfter, input, recording, mostSilentPeriods);
  ASSERT_TRUE(silent) << "no count of silent periods gives the first recorded period";
  EXPECT_TRUE(sameSamples(recording, coreRender(runAfter(*silent), input, *silent)));
  // The jump is heard: the same frames without it sound otherwise.
  MasterLog steady{log.frames, log.quarters, std::vector<bool>(log.frames.size(), true)};
  for (size_t cycle = 0; cycle < steady.quarters.size(); ++cycle) {
    steady.quarters[cycle] = quartersAtFrame(log.frames.front() + cycle * period, tempo);
  }
  ChainRun unjumped{factoryPrograms[program].values, period, masterTransport(steady, period, *silent, tempo)};
  EXPECT_FALSE(sameSamples(recording, coreRender(unjumped, input, *silent)));
}

}  // namespace
