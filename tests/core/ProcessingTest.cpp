#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "SoundFixture.h"
#include "core/NoteTable.h"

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
// its first frame; before that the line holds only the zeros a reset wrote.
TEST_P(DelayLength, ImpulseAppearsAfterTheDelay) {
  auto effect = makeSound(steadyWet);
  effect->setValue(ParamTone, GetParam().tone);
  StereoBlock input(400), output(400);
  input.left[0] = 1.0f;
  effect->replace(input.channels(), output.channels(), 400);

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
  auto plain = makeSound(steadyWet);
  auto fed = makeSound(steadyWet);
  fed->setValue(ParamFeedback, 0.5f);
  StereoBlock input(200), plainOut(200), fedOut(200);
  input.left[0] = 1.0f;
  plain->replace(input.channels(), plainOut.channels(), 200);
  fed->replace(input.channels(), fedOut.channels(), 200);

  for (int32_t i = 0; i < 160; ++i) ASSERT_EQ(fedOut.left[i], plainOut.left[i]) << "frame " << i;
  float firstEcho = -plainOut.left[80];
  EXPECT_NEAR(fedOut.left[160] - plainOut.left[160], -0.5f * 0.9f * firstEcho, 1e-6f);
}

// Mix Level 0 passes the input plus the alternating guard, scaled by Output Level.
TEST(Mix, DryOnlyIsInputPlusGuardTimesLevel) {
  auto effect = makeSound(steadyWet);
  effect->setValue(ParamMixLevel, 0.0f);
  effect->setValue(ParamOutputLevel, 0.5f);
  StereoBlock input = noise(64, 1), output(64);
  effect->replace(input.channels(), output.channels(), 64);
  for (int32_t i = 0; i < 64; ++i) {
    float g = i % 2 == 0 ? guard : -guard;
    ASSERT_EQ(output.left[i], (input.left[i] + g) * 0.5f) << "frame " << i;
    ASSERT_EQ(output.right[i], (input.right[i] + g) * 0.5f) << "frame " << i;
  }
}

// Mix Level 1 has no dry part: minus the delayed signal, scaled exactly by Output Level.
TEST(Mix, WetOnlyIsMinusTheDelayedSignalTimesLevel) {
  auto full = makeSound(steadyWet);
  auto half = makeSound(steadyWet);
  half->setValue(ParamOutputLevel, 0.5f);
  StereoBlock input = noise(256, 2), fullOut(256), halfOut(256);
  full->replace(input.channels(), fullOut.channels(), 256);
  half->replace(input.channels(), halfOut.channels(), 256);
  for (int32_t i = 0; i < 80; ++i) ASSERT_EQ(fullOut.left[i], 0.0f) << "frame " << i;
  for (int32_t i = 0; i < 256; ++i) ASSERT_EQ(halfOut.left[i], fullOut.left[i] * 0.5f) << "frame " << i;
}

TEST(OutputLevel, ZeroSilencesOverwritingAndLeavesAddingOutputsAlone) {
  auto effect = makeSound(steadyWet);
  effect->setValue(ParamOutputLevel, 0.0f);
  effect->setValue(ParamMixLevel, 0.5f);
  StereoBlock input = noise(128, 3), replaced(128, 0.25f), added(128, 0.25f);
  effect->replace(input.channels(), replaced.channels(), 128);
  effect->add(input.channels(), added.channels(), 128);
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
  auto adding = makeSound(sweeping);
  auto overwriting = makeSound(sweeping);
  for (int block = 0; block < 8; ++block) {
    StereoBlock input = noise(300, 10 + block), added(300), replaced(300, 9.0f);
    adding->add(input.channels(), added.channels(), 300);
    overwriting->replace(input.channels(), replaced.channels(), 300);
    ASSERT_EQ(added.left, replaced.left) << "block " << block;
    ASSERT_EQ(added.right, replaced.right) << "block " << block;
  }
}

// Inputs and outputs may be the same buffers: each frame's inputs are read before its outputs go out.
// In place, adding must give what adding onto a copy of the input gives.
TEST(ProcessForms, InPlaceBuffersGiveTheSameResult) {
  for (bool adding : {false, true}) {
    auto separate = makeSound(sweeping);
    auto inPlace = makeSound(sweeping);
    StereoBlock input = noise(500, 20);
    StereoBlock output = input;
    StereoBlock shared = input;
    if (adding) {
      separate->add(input.channels(), output.channels(), 500);
      inPlace->add(shared.channels(), shared.channels(), 500);
    } else {
      separate->replace(input.channels(), output.channels(), 500);
      inPlace->replace(shared.channels(), shared.channels(), 500);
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
  auto effect = makeSound(steadyWet);
  effect->setValue(ParamSharpness, GetParam().sharpness);
  effect->sampleRate = GetParam().sampleRate;
  effect->replace(nullptr, nullptr, 0);
  float expected = expectedTuning(GetParam().centreHz, GetParam().sampleRate);
  EXPECT_FLOAT_EQ(effect->processor().filter(0).tuning(), expected);
  EXPECT_FLOAT_EQ(effect->processor().filter(1).tuning(), expected);
}

INSTANTIATE_TEST_SUITE_P(SweepOff, FixedTuning,
                         testing::Values(TuningCase{0.0f, 44100.0f, 0.0}, TuningCase{0.0f, 96000.0f, 0.0},
                                         TuningCase{1.0f, 44100.0f, 5000.0}, TuningCase{0.5f, 48000.0f, 2500.0}));

// A tuning kept from an earlier block must give way to every change, on one processor, and coming
// back to earlier values must not find a stale one either.
TEST(Retuning, FollowsEachChangeOnTheSameProcessor) {
  auto effect = makeSound(steadyWet);
  for (const TuningCase& c : {TuningCase{0.5f, 48000.0f, 2500.0}, TuningCase{1.0f, 48000.0f, 5000.0},
                              TuningCase{1.0f, 96000.0f, 5000.0}, TuningCase{0.5f, 48000.0f, 2500.0},
                              TuningCase{0.0f, 44100.0f, 0.0}}) {
    effect->setValue(ParamSharpness, c.sharpness);
    effect->sampleRate = c.sampleRate;
    effect->replace(nullptr, nullptr, 0);
    float expected = expectedTuning(c.centreHz, c.sampleRate);
    EXPECT_FLOAT_EQ(effect->processor().filter(0).tuning(), expected) << c.sharpness << " at " << c.sampleRate;
    EXPECT_FLOAT_EQ(effect->processor().filter(1).tuning(), expected) << c.sharpness << " at " << c.sampleRate;
  }
}

struct SweepCase {
  const char* name;
  float speed;
  float sync;
  float enable;
  bool sweeps;
};

class Sweep : public testing::TestWithParam<SweepCase> {};

// The sweep takes the phases at the block's start: in stereo the phases start at 0 and 90 degrees,
// where the swept centre is half of Sharpness × 5000 and all of it.
TEST_P(Sweep, CentreFollowsTheBlockStartPhaseOnlyWhenSweeping) {
  auto effect = makeSound(steadyWet);
  effect->setValue(ParamSpeed, GetParam().speed);
  effect->setValue(ParamSync, GetParam().sync);
  effect->setValue(ParamEnableSpeed, GetParam().enable);
  effect->setValue(ParamSharpness, 1.0f);
  effect->setValue(ParamMonoStereo, 1.0f);
  StereoBlock block(64);
  effect->replace(block.channels(), block.channels(), 64);
  const Processor& sound = effect->processor();
  if (GetParam().sweeps) {
    EXPECT_FLOAT_EQ(sound.filter(0).tuning(), expectedTuning(2500.0, fs));
    EXPECT_FLOAT_EQ(sound.filter(1).tuning(), expectedTuning(5000.0, fs));
  } else {
    EXPECT_FLOAT_EQ(sound.filter(0).tuning(), expectedTuning(5000.0, fs));
    EXPECT_FLOAT_EQ(sound.filter(1).tuning(), expectedTuning(5000.0, fs));
  }
  // The phases advance in every case: Speed 0 still runs at 0.01 Hz.
  EXPECT_GT(sound.lfo().phase(0), 0.0f);
  EXPECT_GT(sound.lfo().phase(1), 90.0f);
}

INSTANTIATE_TEST_SUITE_P(Switches, Sweep,
                         testing::Values(SweepCase{"speed0_sync_off", 0.0f, 0.0f, 1.0f, false},
                                         SweepCase{"speed_on_enable_off", 0.5f, 0.0f, 0.0f, false},
                                         SweepCase{"speed_on", 0.5f, 0.0f, 1.0f, true},
                                         SweepCase{"speed0_sync_on", 0.0f, 1.0f, 1.0f, true}),
                         [](const testing::TestParamInfo<SweepCase>& info) { return info.param.name; });

// The free-running rate: (Speed × 9.99 + 0.01) Hz, the sum formed in double and rounded once per
// sample; ten seconds at 10 Hz wrap the phase a hundred times and leave it within one turn.
TEST(FreeRunning, PhaseAdvancesByTheRateInDegreesPerSample) {
  auto effect = makeSound(steadyWet);
  effect->setValue(ParamSpeed, 0.5f);
  StereoBlock block(1);
  effect->replace(block.channels(), block.channels(), 1);
  double step = (0.5f * 9.99f + 0.01f) * (360.0f / 44100.0f);
  EXPECT_EQ(effect->processor().lfo().phase(0), static_cast<float>(step));

  effect->setValue(ParamSpeed, 1.0f);
  StereoBlock second(44100);
  for (int32_t i = 0; i < 10; ++i) effect->replace(second.channels(), second.channels(), 44100);
  float phase = effect->processor().lfo().phase(0);
  EXPECT_TRUE(phase >= 0.0f && phase < 360.0f) << phase;
}

// A step kept from the last block gives way to a new Speed at once, and to the old one again.
TEST(FreeRunning, EachBlockStepsAtItsOwnSpeed) {
  auto effect = makeSound(steadyWet);
  StereoBlock block(1);
  for (float speed : {0.5f, 0.25f, 0.25f, 0.5f, 1.0f}) {
    float before = effect->processor().lfo().phase(0);
    effect->setValue(ParamSpeed, speed);
    effect->replace(block.channels(), block.channels(), 1);
    double step = (speed * 9.99f + 0.01f) * (360.0f / 44100.0f);
    EXPECT_EQ(effect->processor().lfo().phase(0), static_cast<float>(before + step)) << "Speed " << speed;
  }
}

TEST(Stereo, OffsetIsDerivedAtTheFirstBlockAndFollowsMonoStereo) {
  auto effect = makeSound(steadyWet);
  effect->setValue(ParamMonoStereo, 1.0f);
  effect->replace(nullptr, nullptr, 0);
  const Lfo& lfo = effect->processor().lfo();
  EXPECT_EQ(lfo.phase(0), 0.0f);
  EXPECT_EQ(lfo.phase(1), 90.0f);

  StereoBlock block(300);
  effect->replace(block.channels(), block.channels(), 300);
  effect->setValue(ParamMonoStereo, 0.0f);
  effect->replace(nullptr, nullptr, 0);
  EXPECT_GT(lfo.phase(0), 0.0f);
  EXPECT_EQ(lfo.phase(1), lfo.phase(0));
}

// A block of no frames touches no buffer (null pointers here) yet re-derives the delay.
TEST(EmptyBlock, StillRederivesTheDelayLength) {
  auto effect = makeSound(steadyWet);
  StereoBlock block(100);
  effect->replace(block.channels(), block.channels(), 100);
  EXPECT_EQ(effect->processor().comb().delay(), 80);
  for (int32_t frames : {0, -5}) {
    effect->setValue(ParamTone, frames == 0 ? 1.0f : 0.0f);
    effect->replace(nullptr, nullptr, frames);
    EXPECT_EQ(effect->processor().comb().delay(), frames == 0 ? 16 : 272);
  }
}

// The positions wrap around the lines however long the effect runs and however Tone moves.
TEST(Guards, DelayStaysTheTonesAcrossManyWraps) {
  auto effect = makeSound(steadyWet);
  StereoBlock block(777);
  for (int32_t i = 0; i < 40; ++i) {
    float tone = (i % 5) * 0.25f;
    effect->setValue(ParamTone, tone);
    effect->replace(block.channels(), block.channels(), 777);
    ASSERT_EQ(effect->processor().comb().delay(), 16 + static_cast<int32_t>((1.0f - tone) * 256.0f)) << i;
  }
}

// A reset empties the lines and filters and restarts the LFO and the delay.
TEST(Activation, ClearsTheState) {
  auto effect = makeSound(sweeping);
  StereoBlock input = noise(301, 4);
  effect->replace(input.channels(), input.channels(), 301);
  effect->reset();
  const Processor& sound = effect->processor();
  EXPECT_EQ(sound.filter(0).band(), 0.0f);
  EXPECT_EQ(sound.filter(1).low(), 0.0f);
  EXPECT_EQ(sound.lfo().phase(0), 0.0f);
  EXPECT_EQ(sound.comb().delay(), 256);
  for (int32_t k = 0; k < 2; ++k) {
    const float* line = sound.comb().line(k);
    for (int32_t i = 0; i < CombLine::length; ++i) ASSERT_EQ(line[i], 0.0f);
  }
}

bool isDenormal(float value) { return std::fpclassify(value) == FP_SUBNORMAL; }

// The alternating guard keeps the recursions away from denormal numbers, which would slow the
// processing down by orders of magnitude on silence.
TEST(Silence, SixtySecondsLeaveNoDenormalInTheState) {
  for (int32_t program = 0; program < factoryProgramCount; ++program) {
    auto effect = std::make_unique<SoundUnderTest>();
    effect->selectProgram(program);
    StereoBlock silence(512), output(512);
    for (int32_t done = 0; done < 60 * 44100; done += 512)
      effect->replace(silence.channels(), output.channels(), 512);
    for (int k = 0; k < 2; ++k) {
      const Processor& sound = effect->processor();
      EXPECT_FALSE(isDenormal(sound.filter(k).low())) << "program " << program;
      EXPECT_FALSE(isDenormal(sound.filter(k).band())) << "program " << program;
      int32_t denormals = 0;
      for (int32_t i = 0; i < CombLine::length; ++i) denormals += isDenormal(sound.comb().line(k)[i]);
      EXPECT_EQ(denormals, 0) << "program " << program << " channel " << k;
    }
  }
}

}  // namespace
