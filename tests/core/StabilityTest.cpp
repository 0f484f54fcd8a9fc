#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>

#include "SoundFixture.h"
#include "core/NoteTable.h"

namespace {

// Largest magnitude of a block's samples; infinite when any is not finite.
float peakOf(const StereoBlock& block) {
  float peak = 0.0f;
  for (const std::vector<float>* channel : {&block.left, &block.right}) {
    for (float sample : *channel) peak = std::isfinite(sample) ? std::max(peak, std::fabs(sample)) : INFINITY;
  }
  return peak;
}

void fillWithNoise(StereoBlock& block, std::mt19937& random) {
  std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
  for (int32_t i = 0; i < block.frames(); ++i) {
    block.left[i] = sample(random);
    block.right[i] = sample(random);
  }
}

// The band-pass peaks at about 6 at the highest centre the filter reaches and the comb's feedback
// of at most 0.9 multiplies that by up to 10; the programs stay below 20 on full-scale noise, while
// an unstable filter passes any bound within a second.
constexpr float boundForFullScaleInput = 100.0f;

struct LowRateCase {
  float sampleRate;
  int32_t program;
};

void PrintTo(const LowRateCase& c, std::ostream* out) { *out << "program " << c.program << " at " << c.sampleRate << " Hz"; }

std::string nameOf(const testing::TestParamInfo<LowRateCase>& info) {
  return std::to_string(static_cast<int>(info.param.sampleRate)) + "_Hz_program_" + std::to_string(info.param.program);
}

class LowSampleRate : public testing::TestWithParam<LowRateCase> {};

// At rates where the top of the sweep passes a third of the sample rate, the filter would go
// unstable; a minute of noise and then of silence must stay finite and bounded.
TEST_P(LowSampleRate, AMinuteOfNoiseThenSilenceStaysFiniteAndBounded) {
  const float rate = GetParam().sampleRate;
  auto effect = std::make_unique<SoundUnderTest>();
  effect->sampleRate = rate;
  effect->selectProgram(GetParam().program);
  Transport transport = transportAt(0.0, 120.0, Move::Jumped);
  effect->transport = &transport;
  std::mt19937 random(GetParam().program);
  StereoBlock input(256), output(256);
  const int32_t minute = 60 * static_cast<int32_t>(rate);
  for (bool noisy : {true, false}) {
    if (!noisy) input = StereoBlock(input.frames());
    for (int32_t done = 0; done < minute; done += input.frames()) {
      if (noisy) fillWithNoise(input, random);
      effect->replace(input.channels(), output.channels(), input.frames());
      transport.positionQuarters += input.frames() * 2.0 / rate;
      transport.jumped = false;
      ASSERT_LT(peakOf(output), boundForFullScaleInput) << (noisy ? "noise" : "silence") << " at frame " << done;
    }
  }
}

std::vector<LowRateCase> lowRateCases() {
  std::vector<LowRateCase> cases;
  for (float rate : {8000.0f, 11025.0f, 16000.0f}) {
    for (int32_t program = 0; program < factoryProgramCount; ++program) cases.push_back({rate, program});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, LowSampleRate, testing::ValuesIn(lowRateCases()), nameOf);

struct LimitCase {
  float sampleRate;
  double centreHz;
  bool limited;
};

class TuningLimit : public testing::TestWithParam<LimitCase> {};

// The sweep flattens at a quarter of the sample rate, the highest centre the filter reaches at
// 22.05 kHz, where it still peaks as a band-pass; below that nothing changes.
TEST_P(TuningLimit, CentreStopsAtAQuarterOfTheSampleRate) {
  const LimitCase& c = GetParam();
  auto effect = makeSound(steadyWet);
  effect->setValue(ParamSharpness, static_cast<float>(c.centreHz / 5000.0));
  effect->sampleRate = c.sampleRate;
  effect->replace(nullptr, nullptr, 0);
  float quarterRate = static_cast<float>(2.0 * std::sin(3.141592653589793 / 4.0));
  EXPECT_FLOAT_EQ(effect->processor().filter(0).tuning(), c.limited ? quarterRate : expectedTuning(c.centreHz, c.sampleRate));
}

void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.centreHz + 500.0 << " Hz at " << c.sampleRate << " Hz"; }

INSTANTIATE_TEST_SUITE_P(Rates, TuningLimit,
                         testing::Values(LimitCase{22050.0f, 5000.0, false}, LimitCase{16000.0f, 5000.0, true},
                                         LimitCase{16000.0f, 3000.0, false}, LimitCase{8000.0f, 5000.0, true},
                                         LimitCase{8000.0f, 1000.0, false}, LimitCase{1e-40f, 0.0, true}));

// Settings no host should send but some do: each runs a second of noise and must leave the
// output finite; the LFO phase stays within one cycle.
struct ExtremeCase {
  const char* name;
  float sampleRate;
  double tempo;
  double position;
  float sync;
};

void PrintTo(const ExtremeCase& c, std::ostream* out) { *out << c.name; }

class ExtremeSetting : public testing::TestWithParam<ExtremeCase> {};

TEST_P(ExtremeSetting, KeepsOutputFiniteAndThePhaseInOneCycle) {
  const ExtremeCase& c = GetParam();
  auto effect = std::make_unique<SoundUnderTest>();
  effect->selectProgram(3);
  effect->setValue(ParamSync, c.sync);
  effect->sampleRate = c.sampleRate;
  Transport transport = transportAt(c.position, c.tempo, Move::PlaysOn);
  effect->transport = &transport;
  std::mt19937 random(7);
  StereoBlock input(441), output(441);
  for (int32_t block = 0; block < 100; ++block) {
    fillWithNoise(input, random);
    effect->replace(input.channels(), output.channels(), input.frames());
    ASSERT_LT(peakOf(output), boundForFullScaleInput) << "block " << block;
    for (float phase : {effect->phase(0), effect->phase(1)}) ASSERT_TRUE(phase > -360.0f && phase < 450.0f) << phase;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ExtremeSetting,
    testing::Values(ExtremeCase{"tempo_1e20", 44100.0f, 1e20, 0.0, 1.0f},
                    ExtremeCase{"tempo_1e300", 44100.0f, 1e300, 0.0, 1.0f},
                    ExtremeCase{"largest_tempo", 44100.0f, DBL_MAX, 0.0, 1.0f},
                    ExtremeCase{"position_near_the_largest", 44100.0f, 120.0, 1e308, 1.0f},
                    ExtremeCase{"rate_1e_minus_40_free", 1e-40f, 120.0, 0.0, 0.0f},
                    ExtremeCase{"rate_1e_minus_40_synced", 1e-40f, 120.0, 0.0, 1.0f},
                    ExtremeCase{"smallest_rate_synced", FLT_TRUE_MIN, 120.0, 0.0, 1.0f},
                    ExtremeCase{"largest_rate", FLT_MAX, 1e300, 0.0, 1.0f}),
    [](const testing::TestParamInfo<ExtremeCase>& info) { return info.param.name; });

// After such a tempo or position the host's return to a sane tempo realigns the LFO exactly where a
// fresh effect aligns it, and the sound stays finite from there on.
TEST(ExtremeSetting, ReturnToASaneTempoIsInStepAfterTheRealignment) {
  const Transport extremes[] = {transportAt(0.0, 1e20, Move::PlaysOn), transportAt(3.0, 1e300, Move::PlaysOn),
                                transportAt(1e308, 120.0, Move::Jumped)};
  for (const Transport& extreme : extremes) {
    SCOPED_TRACE(testing::Message() << extreme.tempoBpm << " bpm at " << extreme.positionQuarters);
    auto effect = std::make_unique<SoundUnderTest>();
    auto fresh = std::make_unique<SoundUnderTest>();
    std::mt19937 random(3);
    StereoBlock input(441), output(441), freshOutput(441);
    Transport transport = extreme;
    effect->transport = &transport;
    for (int32_t block = 0; block < 200; ++block) {
      fillWithNoise(input, random);
      effect->replace(input.channels(), output.channels(), input.frames());
    }
    Transport sane = transportAt(10.5, 120.0, Move::Jumped);
    effect->transport = &sane;
    fresh->transport = &sane;
    effect->replace(input.channels(), output.channels(), input.frames());
    fresh->replace(input.channels(), freshOutput.channels(), input.frames());
    EXPECT_EQ(effect->phase(0), fresh->phase(0));
    EXPECT_EQ(effect->phase(1), fresh->phase(1));
    sane.jumped = false;
    for (int32_t block = 0; block < 100; ++block) {
      fillWithNoise(input, random);
      effect->replace(input.channels(), output.channels(), input.frames());
      ASSERT_LT(peakOf(output), boundForFullScaleInput) << "block " << block << " after the return";
    }
  }
}

// Input that is not finite poisons the filters and the lines; a reset (a Qpx host's resume) must
// bring back finite output at once.
TEST(Reset, RecoversFromInputThatIsNotFinite) {
  auto effect = std::make_unique<SoundUnderTest>();
  effect->selectProgram(5);
  for (float poison : {NAN, INFINITY, -INFINITY, FLT_MAX}) {
    StereoBlock bad(300, poison), output(300);
    effect->replace(bad.channels(), output.channels(), bad.frames());
    effect->reset();
    std::mt19937 random(11);
    StereoBlock input(300);
    fillWithNoise(input, random);
    effect->replace(input.channels(), output.channels(), input.frames());
    EXPECT_LT(peakOf(output), boundForFullScaleInput) << "after " << poison;
  }
}

}  // namespace
