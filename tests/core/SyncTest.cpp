#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SoundFixture.h"
#include "core/NoteTable.h"

namespace {

constexpr float fs = 44100.0f;

// Sync on, the sweep and stereo offset on, everything else as in the steady setting.
std::unique_ptr<EffectUnderTest> syncedEffect(float speed) {
  auto effect = makeEffect(steadyWet);
  effect->setParamValue(ParamSync, 1.0f);
  effect->setParamValue(ParamSpeed, speed);
  effect->setParamValue(ParamEnableSpeed, 1.0f);
  effect->setParamValue(ParamMonoStereo, 1.0f);
  return effect;
}

void run(EffectUnderTest& effect, int32_t frames) {
  StereoBlock block(frames);
  effect.processOverwriting(block.channels(), block.channels(), frames);
}

struct StepCase {
  double tempo;
  int32_t note;
};

class SyncedStep : public testing::TestWithParam<StepCase> {};

// 360 degrees per note length: tempo × 6 / (beats × fs) degrees per sample.
TEST_P(SyncedStep, IsOneCyclePerNoteAtTheHostTempo) {
  auto effect = syncedEffect(speedForNote(GetParam().note));
  HostTimeInfo info = timeInfoAt(0.0, GetParam().tempo, tempoAndPosition | TIME_CHANGED);
  effect->timeInfo = &info;
  run(*effect, 1);
  double step = GetParam().tempo * 6.0 / (noteTable[GetParam().note].beats * fs);
  EXPECT_EQ(effect->phase(0), static_cast<float>(step));
  EXPECT_EQ(effect->lastTimeRequest, 0x600);
}

INSTANTIATE_TEST_SUITE_P(Notes, SyncedStep,
                         testing::Values(StepCase{120.0, 2}, StepCase{90.0, 9}, StepCase{174.5, 17},
                                         StepCase{60.0, 0}));

TEST(SyncedStep, QuarterNoteAt120TakesHalfASecondPerCycle) {
  auto effect = syncedEffect(speedForNote(2));
  HostTimeInfo info = timeInfoAt(0.0, 120.0, tempoAndPosition | TIME_CHANGED);
  effect->timeInfo = &info;
  run(*effect, 1);
  EXPECT_NEAR(effect->phase(0), 0.0163265f, 1e-7f);

  // Forward-moving positions without TIME_CHANGED leave the phase running: one cycle in 22050 samples.
  info.timeFlags = tempoAndPosition;
  for (int32_t done = 1; done < 22050; done += 441) {
    info.positionQuarters = done / 22050.0;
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
  HostTimeInfo info = timeInfoAt(GetParam().position, 120.0, tempoAndPosition | TIME_CHANGED);
  effect->timeInfo = &info;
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
  int32_t flags;
  double secondPosition;
  bool realigns;
};

class Realignment : public testing::TestWithParam<RealignCase> {};

// After the first alignment, only TIME_CHANGED or a position that went backwards realigns.
TEST_P(Realignment, HappensOnlyOnChangeOrRewind) {
  auto effect = syncedEffect(0.0f);
  HostTimeInfo info = timeInfoAt(10.5, 120.0, tempoAndPosition);
  effect->timeInfo = &info;
  run(*effect, 64);
  float afterFirst = advanced(225.0f, stepAt120(0), 64);
  ASSERT_EQ(effect->phase(0), afterFirst);

  info.timeFlags = GetParam().flags;
  info.positionQuarters = GetParam().secondPosition;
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
    testing::Values(RealignCase{"changed_same_position", tempoAndPosition | TIME_CHANGED, 10.5, true},
                    RealignCase{"changed_moved_on", tempoAndPosition | TIME_CHANGED, 12.0, true},
                    RealignCase{"rewound", tempoAndPosition, 2.0, true},
                    RealignCase{"moved_on", tempoAndPosition, 12.0, false},
                    RealignCase{"stood_still", tempoAndPosition, 10.5, false}),
    [](const testing::TestParamInfo<RealignCase>& info) { return info.param.name; });

// After onActivate the first synchronised block aligns even though the position did not go back.
TEST(Alignment, FirstSyncedBlockAfterActivationAlignsWhateverLastPositionHolds) {
  auto effect = syncedEffect(0.0f);
  HostTimeInfo info = timeInfoAt(10.5, 120.0, tempoAndPosition);
  effect->timeInfo = &info;
  run(*effect, 10);
  effect->onActivate();
  run(*effect, 0);
  EXPECT_EQ(effect->phase(0), 225.0f);
}

struct FreeRunCase {
  const char* name;
  bool answers;
  double position;
  double tempo;
  int32_t flags;
};

class UnusableTime : public testing::TestWithParam<FreeRunCase> {};

// Without a usable tempo and position the block runs at the free rate and leaves the sync state alone.
TEST_P(UnusableTime, RunsFreeAndKeepsLastPosition) {
  auto effect = syncedEffect(0.5f);
  HostTimeInfo good = timeInfoAt(8.0, 120.0, tempoAndPosition);
  effect->timeInfo = &good;
  run(*effect, 0);
  float before = effect->phase(0);

  HostTimeInfo info = timeInfoAt(GetParam().position, GetParam().tempo, GetParam().flags | TIME_CHANGED);
  effect->timeInfo = GetParam().answers ? &info : nullptr;
  run(*effect, 1);
  EXPECT_EQ(effect->phase(0), advanced(before, (0.5f * 9.99f + 0.01f) * (360.0f / fs), 1));
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Records, UnusableTime,
    testing::Values(FreeRunCase{"no_record", false, 0.0, 120.0, tempoAndPosition},
                    FreeRunCase{"tempo_without_position", true, 9.0, 120.0, TIME_TEMPO_VALID},
                    FreeRunCase{"position_without_tempo", true, 9.0, 120.0, TIME_POSITION_VALID},
                    FreeRunCase{"zero_tempo", true, 9.0, 0.0, tempoAndPosition},
                    FreeRunCase{"negative_tempo", true, 9.0, -120.0, tempoAndPosition},
                    FreeRunCase{"nan_tempo", true, 9.0, nan, tempoAndPosition},
                    FreeRunCase{"infinite_tempo", true, 9.0, inf, tempoAndPosition},
                    FreeRunCase{"nan_position", true, nan, 120.0, tempoAndPosition},
                    FreeRunCase{"infinite_position", true, -inf, 120.0, tempoAndPosition}),
    [](const testing::TestParamInfo<FreeRunCase>& info) { return info.param.name; });

// Nothing of the sync runs while Sync is off: the host is not even asked.
TEST(SyncOff, NeverAsksTheHost) {
  auto effect = syncedEffect(0.5f);
  effect->setParamValue(ParamSync, 0.0f);
  HostTimeInfo info = timeInfoAt(8.0, 120.0, tempoAndPosition | TIME_CHANGED);
  effect->timeInfo = &info;
  run(*effect, 32);
  EXPECT_EQ(effect->timeRequests, 0);
  // The LFO still owes its first alignment: the first synchronised block takes it (10.5 quarters
  // are 31.5 triplet eighths).
  effect->setParamValue(ParamSync, 1.0f);
  HostTimeInfo playing = timeInfoAt(10.5, 120.0, tempoAndPosition);
  effect->timeInfo = &playing;
  run(*effect, 0);
  EXPECT_NEAR(effect->phase(0), 180.0f, 1e-3f);
}

}  // namespace
