// The process callback's work apart from JACK: the core's processor on the state's values, the
// transport as the follower reads JACK's bar, beat and tick, and a new sample rate taken at a cycle.
#include <gtest/gtest.h>

#include <vector>

#include "jack/JackPosition.h"
#include "jack/JackProcessing.h"

namespace {

constexpr int32_t frames = 128;
constexpr float rate = 48000.0f;

struct Buffers {
  std::vector<float> in[2] = {std::vector<float>(frames), std::vector<float>(frames)};
  std::vector<float> out[2] = {std::vector<float>(frames), std::vector<float>(frames)};
  const float* inputs[2] = {in[0].data(), in[1].data()};
  float* outputs[2] = {out[0].data(), out[1].data()};

  explicit Buffers(int32_t cycle) {
    for (int32_t i = 0; i < frames; ++i) {
      in[0][i] = static_cast<float>((cycle * frames + i) % 53) / 53.0f - 0.5f;
      in[1][i] = static_cast<float>((cycle * frames + i) % 31) / 62.0f;
    }
  }
};

jack_position_t bbt(int32_t bar, int32_t beat, int32_t tick, double ticksPerBeat, double bpm) {
  jack_position_t position{};
  position.valid = JackPositionBBT;
  position.bar = bar;
  position.beat = beat;
  position.tick = tick;
  position.ticks_per_beat = ticksPerBeat;
  position.beats_per_bar = 3.0f;
  position.beat_type = 8.0f;
  position.beats_per_minute = bpm;
  return position;
}

TEST(JackPosition, BarBeatAndTickBecomeTheFollowersPositionCountedFromZero) {
  std::optional<PositionMessage> rolling = positionMessageOf(bbt(3, 2, 480, 1920.0, 90.0), JackTransportRolling);
  ASSERT_TRUE(rolling);
  EXPECT_EQ(*rolling->bar, 2.0);
  EXPECT_EQ(*rolling->barBeat, 1.25);
  EXPECT_EQ(*rolling->beatsPerBar, 3.0);
  EXPECT_EQ(*rolling->beatUnit, 8.0);
  EXPECT_EQ(*rolling->beatsPerMinute, 90.0);
  EXPECT_EQ(*rolling->speed, 1.0);
  EXPECT_EQ(*positionMessageOf(bbt(1, 1, 0, 1920.0, 90.0), JackTransportStopped)->speed, 0.0);
  EXPECT_EQ(*positionMessageOf(bbt(1, 1, 0, 1920.0, 90.0), JackTransportStarting)->speed, 0.0);
  // Without bar, beat and tick (no timebase master), or with no ticks to a beat, nothing to follow.
  jack_position_t bare = bbt(3, 2, 480, 1920.0, 90.0);
  bare.valid = static_cast<jack_position_bits_t>(0);
  EXPECT_FALSE(positionMessageOf(bare, JackTransportRolling));
  EXPECT_FALSE(positionMessageOf(bbt(3, 2, 480, 0.0, 90.0), JackTransportRolling));
}

// Cycle by cycle what the core's processor gives with the values the state holds at each cycle
// and the transport the follower makes of the messages.
TEST(JackProcessing, PlaysTheStatesValuesWithTheFollowedTransport) {
  EffectInstance instance(rate);
  EffectState& state = instance.state();
  JackProcessing processing(instance, rate);
  Processor reference;
  TransportFollower follower(rate);
  for (int32_t cycle = 0; cycle < 20; ++cycle) {
    if (cycle == 5) state.selectProgram(6);
    if (cycle == 9) state.setFromUser(ParamFeedback, 0.3f);
    std::optional<PositionMessage> message;
    if (cycle >= 3) message = positionMessageOf(bbt(2 + cycle / 6, 1 + cycle % 3, cycle * 7, 1000.0, 133.0), JackTransportRolling);
    Buffers played(cycle), expected(cycle);
    processing.process(played.inputs, played.outputs, frames, message ? &*message : nullptr);
    float values[ParamCount];
    state.readValues(values);
    if (message) follower.receive(*message);
    const Transport* transport = Processor::followsTempo(values) ? follower.transport() : nullptr;
    reference.process(expected.inputs, expected.outputs, frames, values, rate, transport, OutputMode::Replace);
    follower.played(frames, transport != nullptr);
    ASSERT_EQ(played.out[0], expected.out[0]) << "cycle " << cycle;
    ASSERT_EQ(played.out[1], expected.out[1]) << "cycle " << cycle;
  }
}

// The server's new rate arrives on another thread; the next cycle restarts the sound at it.
TEST(JackProcessing, ANewSampleRateIsTakenAtTheNextCycleAsByAFreshProcessor) {
  constexpr float newRate = 96000.0f;
  EffectInstance instance(rate);
  JackProcessing processing(instance, rate);
  for (int32_t cycle = 0; cycle < 4; ++cycle) {
    Buffers buffers(cycle);
    processing.process(buffers.inputs, buffers.outputs, frames, nullptr);
  }
  processing.changeSampleRate(newRate);
  EffectInstance freshInstance(newRate);
  JackProcessing fresh(freshInstance, newRate);
  for (int32_t cycle = 0; cycle < 4; ++cycle) {
    Buffers played(cycle), expected(cycle);
    processing.process(played.inputs, played.outputs, frames, nullptr);
    fresh.process(expected.inputs, expected.outputs, frames, nullptr);
    ASSERT_EQ(played.out[0], expected.out[0]) << "cycle " << cycle;
  }
}

}  // namespace
