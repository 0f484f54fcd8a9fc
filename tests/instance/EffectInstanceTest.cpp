// The running effect every front end shares, against the core's processor and transport follower
// driven by hand: blocks with and without a position, the host's own word on its position, Speed's
// faces, the bypass fade and a new sample rate.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/FactoryPrograms.h"
#include "instance/EffectInstance.h"

namespace {

constexpr int32_t frames = 96;
constexpr float rate = 44100.0f;
constexpr int32_t syncedProgram = 0;

struct Buffers {
  std::vector<float> in[2] = {std::vector<float>(frames), std::vector<float>(frames)};
  std::vector<float> out[2] = {std::vector<float>(frames), std::vector<float>(frames)};
  const float* inputs[2] = {in[0].data(), in[1].data()};
  float* outputs[2] = {out[0].data(), out[1].data()};

  explicit Buffers(int32_t block) {
    for (int32_t i = 0; i < frames; ++i) {
      in[0][i] = static_cast<float>((block * frames + i) % 53) / 53.0f - 0.5f;
      in[1][i] = static_cast<float>((block * frames + i) % 31) / 62.0f;
    }
  }
  bool sameOutput(const Buffers& other) const { return out[0] == other.out[0] && out[1] == other.out[1]; }
  bool outputIsInput() const { return out[0] == in[0] && out[1] == in[1]; }
};

PositionMessage playingAt(double beat) {
  PositionMessage message;
  message.beatsPerMinute = 131.0;
  message.beatUnit = 4.0;
  message.beat = beat;
  message.speed = 1.0;
  return message;
}

// A host that says where it stands at every block, and whether it jumped there.
PositionMessage statedAt(double quarters, bool jumped) {
  PositionMessage message;
  message.beatsPerMinute = 131.0;
  message.beat = quarters;
  message.jumped = jumped;
  return message;
}

// The core's parts, driven by hand as every front end drove them before there was an instance.
struct Reference {
  Processor processor;
  TransportFollower follower{rate};
  float values[ParamCount];

  explicit Reference(const EffectState& state) { state.readValues(values); }
  void block(Buffers& buffers, const PositionMessage* message) {
    if (message != nullptr) follower.receive(*message);
    const Transport* transport = Processor::followsTempo(values) ? follower.transport() : nullptr;
    processor.process(buffers.inputs, buffers.outputs, frames, values, rate, transport, OutputMode::Replace);
    follower.played(frames, transport != nullptr);
  }
};

// Block by block: none, a first message, none (the transport moves on), a jump.
TEST(EffectInstance, BlocksWithAndWithoutAPositionSoundAsTheProcessorFollowingTheTransport) {
  for (int32_t program : {syncedProgram, 3}) {
    SCOPED_TRACE(program);
    EffectInstance instance(rate);
    instance.state().selectProgram(program);
    Reference reference(instance.state());
    const std::optional<PositionMessage> messages[] = {std::nullopt, playingAt(4.0), std::nullopt, std::nullopt,
                                                       playingAt(17.5), playingAt(17.5 + frames * 131.0 / 60.0 / rate)};
    for (int32_t block = 0; block < 6; ++block) {
      const PositionMessage* message = messages[block] ? &*messages[block] : nullptr;
      Buffers played(block), expected(block);
      instance.processBlock(played.inputs, played.outputs, frames, OutputMode::Replace, message);
      reference.block(expected, message);
      ASSERT_TRUE(played.sameOutput(expected)) << "block " << block;
    }
  }
}

// A host that states its position every block is taken at its word: the LFO realigns exactly when
// it says it jumped, however far the position moved, and a block it states nothing for runs free.
TEST(EffectInstance, AStatedPositionHoldsForItsBlockAloneAndRealignsOnlyWhenTheHostSaysSo) {
  struct Block {
    std::optional<PositionMessage> message;
    Transport transport;
  };
  const Block blocks[] = {
      {statedAt(8.0, false), {131.0, 8.0, false}},    // first seen, no jump said: no realignment
      {statedAt(8.25, false), {131.0, 8.25, false}},  // far from where it would have played on
      {statedAt(2.0, true), {131.0, 2.0, true}},
      {std::nullopt, {}},
      {statedAt(2.5, false), {131.0, 2.5, false}},
  };
  EffectInstance instance(rate);
  Processor reference;
  float values[ParamCount];
  instance.state().readValues(values);
  for (int32_t block = 0; block < 5; ++block) {
    Buffers played(block), expected(block);
    const Block& b = blocks[block];
    instance.processBlock(played.inputs, played.outputs, frames, OutputMode::Replace, b.message ? &*b.message : nullptr);
    reference.process(expected.inputs, expected.outputs, frames, values, rate, b.message ? &b.transport : nullptr,
                      OutputMode::Replace);
    ASSERT_TRUE(played.sameOutput(expected)) << "block " << block;
  }
}

// The note's face while a tempo is followed, the rate's while there is none to follow.
TEST(EffectInstance, SpeedFacesGiveTheSpeedOfTheBlocksMode) {
  const SpeedFaces faces{0.7f, 0.2f};
  for (bool withTransport : {false, true}) {
    SCOPED_TRACE(withTransport);
    EffectInstance instance(rate);
    instance.useSpeedFaces(faces);
    Reference reference(instance.state());
    reference.values[ParamSpeed] = faces.speed(withTransport);
    PositionMessage message = playingAt(3.0);
    Buffers played(0), expected(0);
    instance.processBlock(played.inputs, played.outputs, frames, OutputMode::Replace, withTransport ? &message : nullptr);
    reference.block(expected, withTransport ? &message : nullptr);
    EXPECT_TRUE(played.sameOutput(expected));
  }
}

void runBlocks(EffectInstance& instance, int32_t first, int32_t count, std::vector<Buffers>* kept = nullptr) {
  for (int32_t block = first; block < first + count; ++block) {
    Buffers buffers(block);
    instance.readValues();
    instance.process(buffers.inputs, buffers.outputs, frames, OutputMode::Replace);
    if (kept != nullptr) kept->push_back(buffers);
  }
}

// Switched off, the output crossfades to the input over the fade's length, then is the input bit
// for bit; the first aim after a restart jumps there at once.
TEST(EffectInstance, SwitchedOffTheOutputFadesToThePlainInput) {
  const int32_t fadeBlocks = static_cast<int32_t>(BypassFade::lengthAt(rate)) / frames + 1;
  EffectInstance fading(rate);
  fading.aimBypass(true);
  runBlocks(fading, 0, 3);
  fading.aimBypass(false);
  std::vector<Buffers> faded;
  runBlocks(fading, 3, fadeBlocks + 2, &faded);
  EXPECT_FALSE(faded.front().outputIsInput());
  EXPECT_TRUE(faded.back().outputIsInput());
  EXPECT_TRUE(faded[faded.size() - 2].outputIsInput());

  EffectInstance jumping(rate);
  jumping.aimBypass(false);
  std::vector<Buffers> bypassed;
  runBlocks(jumping, 0, 1, &bypassed);
  EXPECT_TRUE(bypassed.front().outputIsInput());
}

// Once the fade reached the input the processor waits as a fresh one: switched on again, the
// effect fades in as an instance that was never on.
TEST(EffectInstance, SwitchedOnAgainItSoundsAsAFreshInstance) {
  const int32_t fadeBlocks = static_cast<int32_t>(BypassFade::lengthAt(rate)) / frames + 1;
  EffectInstance played(rate), fresh(rate);
  played.state().selectProgram(3);
  fresh.state().selectProgram(3);
  played.aimBypass(true);
  runBlocks(played, 0, 5);
  played.aimBypass(false);
  runBlocks(played, 5, fadeBlocks + 1);
  fresh.aimBypass(false);
  runBlocks(fresh, 0, 1);
  played.aimBypass(true);
  fresh.aimBypass(true);
  std::vector<Buffers> again, expected;
  runBlocks(played, 0, fadeBlocks + 2, &again);
  runBlocks(fresh, 0, fadeBlocks + 2, &expected);
  for (size_t block = 0; block < again.size(); ++block) ASSERT_TRUE(again[block].sameOutput(expected[block])) << block;
}

// A new rate reaches the processor at the next block and sets the fade's length.
TEST(EffectInstance, ANewSampleRateReachesTheNextBlockAndTheFade) {
  constexpr float newRate = 96000.0f;
  EffectInstance instance(rate);
  instance.state().selectProgram(3);
  Processor reference;
  float values[ParamCount];
  instance.state().readValues(values);
  for (int32_t block = 0; block < 4; ++block) {
    if (block == 2) instance.changeSampleRate(newRate);
    Buffers played(block), expected(block);
    instance.processBlock(played.inputs, played.outputs, frames, OutputMode::Replace, nullptr);
    reference.process(expected.inputs, expected.outputs, frames, values, block < 2 ? rate : newRate, nullptr,
                      OutputMode::Replace);
    ASSERT_TRUE(played.sameOutput(expected)) << "block " << block;
  }
  // The fade at the new rate lasts longer than the old rate's blocks would say.
  const int32_t oldFadeBlocks = static_cast<int32_t>(BypassFade::lengthAt(rate)) / frames + 1;
  instance.aimBypass(true);
  instance.aimBypass(false);
  std::vector<Buffers> faded;
  runBlocks(instance, 4, oldFadeBlocks + 1, &faded);
  EXPECT_FALSE(faded.back().outputIsInput());
}

}  // namespace
