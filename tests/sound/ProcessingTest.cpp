#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "SoundFixture.h"
#include "effect/NoteTable.h"

namespace {

constexpr double fs = 44100.0;
constexpr float guard = 1e-7f;

// Index of the first sample that is not exactly zero, or -1.
int32_t firstNonZero(const std::vector<float>& samples) {
  for (size_t i = 0; i < samples.size(); ++i)
    if (samples[i] != 0.0f) return static_cast<int32_t>(i);
  return -1;
}

StereoBlock noise(int32_t frames, unsigned seed) {
  StereoBlock block(frames);
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
  for (int32_t i = 0; i < frames; ++i) {
    block.left[i] = sample(random);
    block.right[i] = sample(random);
  }
  return block;
}

struct DelayCase {
  float tone;
  int32_t delay;
};

class DelayLength : public testing::TestWithParam<DelayCase> {};

// An impulse reaches the wet output exactly one delay length later, as the band-pass output of
// its first frame; before that the line holds only the zeros onActivate wrote.
TEST_P(DelayLength, ImpulseAppearsAfterTheDelay) {
  auto effect = makeEffect(steadyWet);
  effect->setParamValue(ParamTone, GetParam().tone);
  StereoBlock input(400), output(400);
  input.left[0] = 1.0f;
  effect->processOverwriting(input.channels(), output.channels(), 400);

  const int32_t delay = GetParam().delay;
  EXPECT_EQ(firstNonZero(output.left), delay);
  float tuning = expectedTuning(2500.0, fs);
  float x0 = 1.0f + guard;
  float band0 = tuning * x0;
  EXPECT_FLOAT_EQ(output.left[delay], -band0);
  // The second frame: input is only the negated guard; the low-pass has taken up the first band value.
  float low1 = tuning * band0;
  float high1 = -guard - low1 - 0.2857143f * band0;
  EXPECT_FLOAT_EQ(output.left[delay + 1], -(band0 + tuning * high1));
}

INSTANTIATE_TEST_SUITE_P(Tone, DelayLength,
                         testing::Values(DelayCase{0.75f, 80}, DelayCase{0.83f, 59}, DelayCase{1.0f, 16},
                                         DelayCase{0.0f, 272}));

// Feedback adds the value read one delay length earlier to what is written: the outputs with and
// without feedback agree until twice the delay and then differ by feedback × the first echo.
TEST(Comb, FeedbackReturnsTheEchoOneDelayLater) {
  auto plain = makeEffect(steadyWet);
  auto fed = makeEffect(steadyWet);
  fed->setParamValue(ParamFeedback, 0.5f);
  StereoBlock input(200), plainOut(200), fedOut(200);
  input.left[0] = 1.0f;
  plain->processOverwriting(input.channels(), plainOut.channels(), 200);
  fed->processOverwriting(input.channels(), fedOut.channels(), 200);

  for (int32_t i = 0; i < 160; ++i) ASSERT_EQ(fedOut.left[i], plainOut.left[i]) << "frame " << i;
  float firstEcho = -plainOut.left[80];
  EXPECT_NEAR(fedOut.left[160] - plainOut.left[160], -0.5f * 0.9f * firstEcho, 1e-6f);
}

// Mix Level 0 passes the input plus the alternating guard, scaled by Output Level.
TEST(Mix, DryOnlyIsInputPlusGuardTimesLevel) {
  auto effect = makeEffect(steadyWet);
  effect->setParamValue(ParamMixLevel, 0.0f);
  effect->setParamValue(ParamOutputLevel, 0.5f);
  StereoBlock input = noise(64, 1), output(64);
  effect->processOverwriting(input.channels(), output.channels(), 64);
  for (int32_t i = 0; i < 64; ++i) {
    float g = i % 2 == 0 ? guard : -guard;
    ASSERT_EQ(output.left[i], (input.left[i] + g) * 0.5f) << "frame " << i;
    ASSERT_EQ(output.right[i], (input.right[i] + g) * 0.5f) << "frame " << i;
  }
}

// Mix Level 1 has no dry part: minus the delayed signal, scaled exactly by Output Level.
TEST(Mix, WetOnlyIsMinusTheDelayedSignalTimesLevel) {
  auto full = makeEffect(steadyWet);
  auto half = makeEffect(steadyWet);
  half->setParamValue(ParamOutputLevel, 0.5f);
  StereoBlock input = noise(256, 2), fullOut(256), halfOut(256);
  full->processOverwriting(input.channels(), fullOut.channels(), 256);
  half->processOverwriting(input.channels(), halfOut.channels(), 256);
  for (int32_t i = 0; i < 80; ++i) ASSERT_EQ(fullOut.left[i], 0.0f) << "frame " << i;
  for (int32_t i = 0; i < 256; ++i) ASSERT_EQ(halfOut.left[i], fullOut.left[i] * 0.5f) << "frame " << i;
}

TEST(OutputLevel, ZeroSilencesOverwritingAndLeavesAddingOutputsAlone) {
  auto effect = makeEffect(steadyWet);
  effect->setParamValue(ParamOutputLevel, 0.0f);
  effect->setParamValue(ParamMixLevel, 0.5f);
  StereoBlock input = noise(128, 3), replaced(128, 0.25f), added(128, 0.25f);
  effect->processOverwriting(input.channels(), replaced.channels(), 128);
  effect->processAdding(input.channels(), added.channels(), 128);
  for (int32_t i = 0; i < 128; ++i) {
    ASSERT_EQ(replaced.left[i], 0.0f);
    ASSERT_EQ(replaced.right[i], 0.0f);
    ASSERT_EQ(added.left[i], 0.25f);
    ASSERT_EQ(added.right[i], 0.25f);
  }
}

// A sweeping, feeding-back program over several blocks: both forms keep the same state and differ
// only in how they write.
constexpr float sweeping[ParamCount] = {0.8f, 0.5f, 0.6f, 0.0f, 0.7f, 0.9f, 0.7f, 1.0f, 1.0f};

TEST(ProcessForms, AddingOntoZerosEqualsOverwriting) {
  auto adding = makeEffect(sweeping);
  auto overwriting = makeEffect(sweeping);
  for (int block = 0; block < 8; ++block) {
    StereoBlock input = noise(300, 10 + block), added(300), replaced(300, 9.0f);
    adding->processAdding(input.channels(), added.channels(), 300);
    overwriting->processOverwriting(input.channels(), replaced.channels(), 300);
    ASSERT_EQ(added.left, replaced.left) << "block " << block;
    ASSERT_EQ(added.right, replaced.right) << "block " << block;
  }
}

// Inputs and outputs may be the same buffers: each frame's inputs are read before its outputs go out.
// In place, adding must give what adding onto a copy of the input gives.
TEST(ProcessForms, InPlaceBuffersGiveTheSameResult) {
  for (bool adding : {false, true}) {
    auto separate = makeEffect(sweeping);
    auto inPlace = makeEffect(sweeping);
    StereoBlock input = noise(500, 20);
    StereoBlock output = input;
    StereoBlock shared = input;
    if (adding) {
      separate->processAdding(input.channels(), output.channels(), 500);
      inPlace->processAdding(shared.channels(), shared.channels(), 500);
    } else {
      separate->processOverwriting(input.channels(), output.channels(), 500);
      inPlace->processOverwriting(shared.channels(), shared.channels(), 500);
    }
    EXPECT_EQ(shared.left, output.left) << (adding ? "adding" : "overwriting");
    EXPECT_EQ(shared.right, output.right) << (adding ? "adding" : "overwriting");
  }
}

struct TuningCase {
  float sharpness;
  float sampleRate;
  double centreHz;
};

class FixedTuning : public testing::TestWithParam<TuningCase> {};

// With the sweep off both filters sit at Sharpness × 5000 + 500 Hz.
TEST_P(FixedTuning, FollowsSharpnessAndSampleRate) {
  auto effect = makeEffect(steadyWet);
  effect->setParamValue(ParamSharpness, GetParam().sharpness);
  effect->changeSampleRate(GetParam().sampleRate);
  effect->processOverwriting(nullptr, nullptr, 0);
  float expected = expectedTuning(GetParam().centreHz, GetParam().sampleRate);
  EXPECT_FLOAT_EQ(effect->tuning[0], expected);
  EXPECT_FLOAT_EQ(effect->tuning[1], expected);
}

INSTANTIATE_TEST_SUITE_P(SweepOff, FixedTuning,
                         testing::Values(TuningCase{0.0f, 44100.0f, 0.0}, TuningCase{0.0f, 96000.0f, 0.0},
                                         TuningCase{1.0f, 44100.0f, 5000.0}, TuningCase{0.5f, 48000.0f, 2500.0}));

struct SweepCase {
  const char* name;
  float speed;
  float sync;
  float enable;
  bool sweeps;
};

class Sweep : public testing::TestWithParam<SweepCase> {};

// The sweep takes the phases at the block's start: at 270 degrees the swept centre is 0 Hz (500 Hz
// with the offset), at 0 degrees half of Sharpness × 5000.
TEST_P(Sweep, CentreFollowsTheBlockStartPhaseOnlyWhenSweeping) {
  auto effect = makeEffect(steadyWet);
  effect->setParamValue(ParamSpeed, GetParam().speed);
  effect->setParamValue(ParamSync, GetParam().sync);
  effect->setParamValue(ParamEnableSpeed, GetParam().enable);
  effect->setParamValue(ParamSharpness, 1.0f);
  effect->processOverwriting(nullptr, nullptr, 0);
  effect->lfoPhase[0] = 270.0f;
  effect->lfoPhase[1] = 0.0f;
  StereoBlock block(64);
  effect->processOverwriting(block.channels(), block.channels(), 64);
  if (GetParam().sweeps) {
    EXPECT_FLOAT_EQ(effect->tuning[0], expectedTuning(0.0, fs));
    EXPECT_FLOAT_EQ(effect->tuning[1], expectedTuning(2500.0, fs));
  } else {
    EXPECT_FLOAT_EQ(effect->tuning[0], expectedTuning(5000.0, fs));
    EXPECT_FLOAT_EQ(effect->tuning[1], expectedTuning(5000.0, fs));
  }
  // The phases advance in every case: Speed 0 still runs at 0.01 Hz.
  EXPECT_GT(effect->lfoPhase[0], 270.0f);
  EXPECT_GT(effect->lfoPhase[1], 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Switches, Sweep,
                         testing::Values(SweepCase{"speed0_sync_off", 0.0f, 0.0f, 1.0f, false},
                                         SweepCase{"speed_on_enable_off", 0.5f, 0.0f, 0.0f, false},
                                         SweepCase{"speed_on", 0.5f, 0.0f, 1.0f, true},
                                         SweepCase{"speed0_sync_on", 0.0f, 1.0f, 1.0f, true}),
                         [](const testing::TestParamInfo<SweepCase>& info) { return info.param.name; });

// The free-running rate: (Speed × 9.99 + 0.01) Hz, the sum formed in double and rounded once per sample.
TEST(FreeRunning, PhaseAdvancesByTheRateInDegreesPerSample) {
  auto effect = makeEffect(steadyWet);
  effect->setParamValue(ParamSpeed, 0.5f);
  StereoBlock block(1);
  effect->processOverwriting(block.channels(), block.channels(), 1);
  double step = (0.5f * 9.99f + 0.01f) * (360.0f / 44100.0f);
  EXPECT_EQ(effect->lfoPhase[0], static_cast<float>(step));

  effect->lfoPhase[0] = 359.99f;
  effect->processOverwriting(block.channels(), block.channels(), 1);
  EXPECT_EQ(effect->lfoPhase[0], static_cast<float>(359.99f + step - 360.0));
}

TEST(Stereo, OffsetIsDerivedAtTheFirstBlockAndFollowsMonoStereo) {
  auto effect = makeEffect(steadyWet);
  effect->setParamValue(ParamMonoStereo, 1.0f);
  effect->processOverwriting(nullptr, nullptr, 0);
  EXPECT_EQ(effect->lfoPhase[0], 0.0f);
  EXPECT_EQ(effect->lfoPhase[1], 90.0f);

  effect->lfoPhase[0] = 30.0f;
  effect->setParamValue(ParamMonoStereo, 0.0f);
  effect->processOverwriting(nullptr, nullptr, 0);
  EXPECT_EQ(effect->lfoPhase[1], 30.0f);
}

// A block of no frames touches no buffer (null pointers here) yet re-derives the delay.
TEST(EmptyBlock, StillRederivesTheDelayLength) {
  auto effect = makeEffect(steadyWet);
  StereoBlock block(100);
  effect->processOverwriting(block.channels(), block.channels(), 100);
  EXPECT_EQ(effect->delayWrite, 180);
  EXPECT_EQ(effect->delayRead, 100);
  for (int32_t frames : {0, -5}) {
    effect->setParamValue(ParamTone, frames == 0 ? 1.0f : 0.0f);
    effect->processOverwriting(nullptr, nullptr, frames);
    EXPECT_EQ(effect->delayRead, 0);
    EXPECT_EQ(effect->delayWrite, frames == 0 ? 16 : 272);
  }
}

// Positions the host could push out of range through the fields stay inside the lines.
TEST(Guards, DelayPositionsStayInsideTheLines) {
  auto effect = makeEffect(steadyWet);
  effect->processOverwriting(nullptr, nullptr, 0);
  effect->delayWrite = 5000;
  effect->delayRead = -3;
  StereoBlock block(64);
  effect->processOverwriting(block.channels(), block.channels(), 64);
  EXPECT_GE(effect->delayRead, 0);
  EXPECT_LT(effect->delayRead, PluginEffect::delayLength);
  EXPECT_GE(effect->delayWrite, 0);
  EXPECT_LT(effect->delayWrite, PluginEffect::delayLength);
}

// onActivate empties the lines and filters and forces the delay and the offset to be derived anew.
TEST(Activation, ClearsTheStateButKeepsTheGuardsSign) {
  auto effect = makeEffect(sweeping);
  StereoBlock input = noise(301, 4);
  effect->processOverwriting(input.channels(), input.channels(), 301);
  effect->onActivate();
  EXPECT_EQ(effect->denormalGuard, -guard);
  EXPECT_EQ(effect->bandState[0], 0.0f);
  EXPECT_EQ(effect->lowState[1], 0.0f);
  EXPECT_EQ(effect->lfoPhase[0], 0.0f);
  EXPECT_EQ(effect->appliedTone, -1.0f);
  EXPECT_EQ(effect->appliedStereo, -1.0f);
  for (float sample : effect->delayLine[1]) ASSERT_EQ(sample, 0.0f);
  EXPECT_TRUE(effect->lfoRestart);
}

bool isDenormal(float value) { return std::fpclassify(value) == FP_SUBNORMAL; }

// The alternating guard keeps the recursions away from denormal numbers, which would slow the
// processing down by orders of magnitude on silence.
TEST(Silence, SixtySecondsLeaveNoDenormalInTheState) {
  for (int32_t program = 0; program < factoryProgramCount; ++program) {
    auto effect = std::make_unique<EffectUnderTest>();
    effect->selectProgram(program);
    StereoBlock silence(512), output(512);
    for (int32_t done = 0; done < 60 * 44100; done += 512)
      effect->processOverwriting(silence.channels(), output.channels(), 512);
    for (int k = 0; k < 2; ++k) {
      EXPECT_FALSE(isDenormal(effect->lowState[k])) << "program " << program;
      EXPECT_FALSE(isDenormal(effect->bandState[k])) << "program " << program;
      int32_t denormals = 0;
      for (float sample : effect->delayLine[k]) denormals += isDenormal(sample);
      EXPECT_EQ(denormals, 0) << "program " << program << " channel " << k;
    }
  }
}

}  // namespace
