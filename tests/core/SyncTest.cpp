#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SoundFixture.h"
#include "core/NoteTable.h"

namespace {

constexpr float fs = 44100.0f;

// Sync on, the sweep and stereo offset on, everything else as in the steady setting.
std::unique_ptr<SoundUnderTest> syncedEffect(float speed) {
  auto effect = makeSound(steadyWet);
  effect->setValue(ParamSync, 1.0f);
  effect->setValue(ParamSpeed, speed);
  effect->setValue(ParamEnableSpeed, 1.0f);
  effect->setValue(ParamMonoStereo, 1.0f);
  return effect;
}

void run(SoundUnderTest& effect, int32_t frames) {
  StereoBlock block(frames);
  effect.replace(block.channels(), block.channels(), frames);
}

struct StepCase {
  double tempo;
  int32_t note;
};

class SyncedStep : public testing::TestWithParam<StepCase> {};

// 360 degrees per note length: tempo × 6 / (beats × fs) degrees per sample.
TEST_P(SyncedStep, IsOneCyclePerNoteAtTheHostTempo) {
  auto effect = syncedEffect(speedForNote(GetParam().note));
  Transport transport = transportAt(0.0, GetParam().tempo, Move::Jumped);
  effect->transport = &transport;
  run(*effect, 1);
  double step = GetParam().tempo * 6.0 / (noteTable[GetParam().note].beats * fs);
  EXPECT_EQ(effect->phase(0), static_cast<float>(step));
}

INSTANTIATE_TEST_SUITE_P(Notes, SyncedStep,
                         testing::Values(StepCase{120.0, 2}, StepCase{90.0, 9}, StepCase{174.5, 17},
                                         StepCase{60.0, 0}));

TEST(SyncedStep, QuarterNoteAt120TakesHalfASecondPerCycle) {
  auto effect = syncedEffect(speedForNote(2));
  Transport transport = transportAt(0.0, 120.0, Move::Jumped);
  effect->transport = &transport;
  run(*effect, 1);
  EXPECT_NEAR(effect->phase(0), 0.0163265f, 1e-7f);

  // Forward-moving positions without a jump leave the phase running: one cycle in 22050 samples.
  transport.jumped = false;
  for (int32_t done = 1; done < 22050; done += 441) {
    transport.positionQuarters = done / 22050.0;
    run(*effect, std::min(441, 22050 - done));
  }
  float distanceFromZero = std::min(effect->phase(0), 360.0f - effect->phase(0));
  EXPECT_LT(distanceFromZero, 0.5f);
}

struct AlignCase {
  const char* name;
  double position;
  int32_t note;
  float expectedPhase;
};

class Alignment : public testing::TestWithParam<AlignCase> {};

// The phase is the fraction of the current note length, truncated toward zero; the second channel
// follows at once with its offset.
TEST_P(Alignment, PhaseIsTheFractionOfTheNote) {
  auto effect = syncedEffect(speedForNote(GetParam().note));
  Transport transport = transportAt(GetParam().position, 120.0, Move::Jumped);
  effect->transport = &transport;
  run(*effect, 0);
  EXPECT_FLOAT_EQ(effect->phase(0), GetParam().expectedPhase);
  EXPECT_FLOAT_EQ(effect->phase(1), GetParam().expectedPhase + 90.0f);
}

INSTANTIATE_TEST_SUITE_P(Positions, Alignment,
                         testing::Values(AlignCase{"whole_at_10_5", 10.5, 0, 225.0f},
                                         AlignCase{"negative_position", -1.0, 0, -90.0f},
                                         AlignCase{"quarter_on_the_beat", 3.0, 2, 0.0f},
                                         AlignCase{"dotted_half", 0.75, 13, 90.0f},
                                         AlignCase{"triplet_eighth", 0.5, 9, 180.0f}),
                         [](const testing::TestParamInfo<AlignCase>& info) { return info.param.name; });

double stepAt120(int32_t note) { return 120.0 * 6.0 / (noteTable[note].beats * fs); }

// Runs `frames` samples of phase advance from `phase` the way the processing rounds them.
float advanced(float phase, double step, int32_t frames) {
  for (int32_t i = 0; i < frames; ++i) {
    double sum = phase + step;
    phase = static_cast<float>(sum >= 360.0 ? sum - 360.0 : sum);
  }
  return phase;
}

struct RealignCase {
  const char* name;
  Move move;
  double secondPosition;
  bool realigns;
};

class Realignment : public testing::TestWithParam<RealignCase> {};

// After the first alignment, only a jump or a position that went backwards realigns.
TEST_P(Realignment, HappensOnlyOnChangeOrRewind) {
  auto effect = syncedEffect(0.0f);
  Transport transport = transportAt(10.5, 120.0, Move::PlaysOn);
  effect->transport = &transport;
  run(*effect, 64);
  float afterFirst = advanced(225.0f, stepAt120(0), 64);
  ASSERT_EQ(effect->phase(0), afterFirst);

  transport = transportAt(GetParam().secondPosition, 120.0, GetParam().move);
  run(*effect, 64);
  float start = afterFirst;
  if (GetParam().realigns) {
    double notes = GetParam().secondPosition / 4.0;
    start = static_cast<float>((notes - std::trunc(notes)) * 360.0);
  }
  EXPECT_EQ(effect->phase(0), advanced(start, stepAt120(0), 64));
}

INSTANTIATE_TEST_SUITE_P(
    SecondBlock, Realignment,
    testing::Values(RealignCase{"changed_same_position", Move::Jumped, 10.5, true},
                    RealignCase{"changed_moved_on", Move::Jumped, 12.0, true},
                    RealignCase{"rewound", Move::PlaysOn, 2.0, true},
                    RealignCase{"moved_on", Move::PlaysOn, 12.0, false},
                    RealignCase{"stood_still", Move::PlaysOn, 10.5, false}),
    [](const testing::TestParamInfo<RealignCase>& info) { return info.param.name; });

// After a reset the first synchronised block aligns even though the position did not go back.
TEST(Alignment, FirstSyncedBlockAfterActivationAlignsWhateverLastPositionHolds) {
  auto effect = syncedEffect(0.0f);
  Transport transport = transportAt(10.5, 120.0, Move::PlaysOn);
  effect->transport = &transport;
  run(*effect, 10);
  effect->reset();
  run(*effect, 0);
  EXPECT_EQ(effect->phase(0), 225.0f);
}

struct FreeRunCase {
  const char* name;
  bool answers;
  double position;
  double tempo;
};

class UnusableTime : public testing::TestWithParam<FreeRunCase> {};

// Without a usable tempo and position the block runs at the free rate and leaves the sync state
// alone. (Which host records count as no transport at all is the front ends' translation, tested
// with each of them.)
TEST_P(UnusableTime, RunsFreeAndKeepsLastPosition) {
  auto effect = syncedEffect(0.5f);
  Transport good = transportAt(8.0, 120.0, Move::PlaysOn);
  effect->transport = &good;
  run(*effect, 0);
  float before = effect->phase(0);

  Transport unusable = transportAt(GetParam().position, GetParam().tempo, Move::Jumped);
  effect->transport = GetParam().answers ? &unusable : nullptr;
  run(*effect, 1);
  EXPECT_EQ(effect->phase(0), advanced(before, (0.5f * 9.99f + 0.01f) * (360.0f / fs), 1));
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Records, UnusableTime,
    testing::Values(FreeRunCase{"no_transport", false, 0.0, 120.0},
                    FreeRunCase{"zero_tempo", true, 9.0, 0.0},
                    FreeRunCase{"negative_tempo", true, 9.0, -120.0},
                    FreeRunCase{"nan_tempo", true, 9.0, nan},
                    FreeRunCase{"infinite_tempo", true, 9.0, inf},
                    FreeRunCase{"nan_position", true, nan, 120.0},
                    FreeRunCase{"infinite_position", true, -inf, 120.0}),
    [](const testing::TestParamInfo<FreeRunCase>& info) { return info.param.name; });

// Nothing of the sync runs while Sync is off: the LFO runs free, and still owes its first alignment,
// which the first synchronised block takes (10.5 quarters are 31.5 triplet eighths).
TEST(SyncOff, IgnoresTheTransportAndLeavesTheFirstAlignmentOwed) {
  auto effect = syncedEffect(0.5f);
  effect->setValue(ParamSync, 0.0f);
  Transport jumped = transportAt(8.0, 120.0, Move::Jumped);
  effect->transport = &jumped;
  run(*effect, 32);
  EXPECT_EQ(effect->phase(0), advanced(0.0f, (0.5f * 9.99f + 0.01f) * (360.0f / fs), 32));

  effect->setValue(ParamSync, 1.0f);
  Transport playing = transportAt(10.5, 120.0, Move::PlaysOn);
  effect->transport = &playing;
  run(*effect, 0);
  EXPECT_NEAR(effect->phase(0), 180.0f, 1e-3f);
}

}  // namespace
