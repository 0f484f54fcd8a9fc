// What a host should never send, and the effect's way back from it.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>

#include "checks/Validation.h"
#include "plugin/Opcodes.h"

namespace {

constexpr float checkRate = 44100.0f;
constexpr int32_t checkBlock = 256;
// Each case plays this many blocks after its setup: 32 blocks of 256 frames, 8192 frames, about
// 0.19 seconds at checkRate.
constexpr int blocksAfter = 32;

// The %g format keeps labels short, so 44100 prints as "44100 Hz", and NaN and infinity print as
// the words printf uses for them.
std::string hertz(float rate) {
  char text[32];
  snprintf(text, sizeof text, "%g Hz", static_cast<double>(rate));
  return text;
}

// A throwaway effect, destroyed on return, supplies the count; a module reporting no programs
// makes each loop over programs below run no cases.
int32_t programCountOf(ValidationContext& context) {
  return CheckedEffect(context, checkRate, checkBlock)->record()->programCount;
}

// An effect told a rate no stream can have must go on exactly like its twin that was not told it.
void checkUnusableRates(ValidationContext& context) {
  const float unusable[] = {0.0f, -44100.0f, std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
  const int32_t programs = programCountOf(context);
  for (float rate : unusable) {
    for (int32_t p = 0; p < programs; ++p) {
      // Both are built alike at checkRate with program p, so any later difference in their output
      // can only come from the two dispatches sent to told.
      PlayingEffect told(context, checkRate, checkBlock, p), twin(context, checkRate, checkBlock, p);
      // The bad rate goes through both opcodes that carry a rate, in the dispatch's float
      // argument, so a module acting on either one is caught.
      told.effect->dispatch(OP_SET_SAMPLE_RATE, 0, 0, nullptr, rate);
      told.effect->dispatch(OP_SET_BLOCK_AND_RATE, 0, checkBlock, nullptr, rate);
      ChannelBuffers inputs = inputBuffersFor(*twin.effect, checkBlock);
      ChannelBuffers twinOut = outputBuffersFor(*twin.effect, checkBlock), toldOut = twinOut;
      for (int block = 0; block < blocksAfter; ++block) {
        // Fresh noise each block, filled before either effect processes it, so the comparison
        // needs the module to answer equal input with equal output.
        fillWithNoise(context, inputs);
        twin.process(inputs, twinOut, checkBlock);
        told.process(inputs, toldOut, checkBlock);
        requireIdentical(twinOut, toldOut, "after a sample rate of " + hertz(rate) + ", program " + std::to_string(p) +
                                               " block " + std::to_string(block));
      }
    }
  }
}

// Rates that are finite and positive, however far from audio, leave the output finite.
void checkFarOffRates(ValidationContext& context) {
  const float farOff[] = {FLT_TRUE_MIN, 1e-40f, 1.0f, 1e9f, FLT_MAX};
  const int32_t programs = programCountOf(context);
  for (float rate : farOff) {
    for (int32_t p = 0; p < programs; ++p) {
      PlayingEffect playing(context, rate, checkBlock, p);
      ChannelBuffers inputs = inputBuffersFor(*playing.effect, checkBlock);
      ChannelBuffers outputs = outputBuffersFor(*playing.effect, checkBlock);
      for (int block = 0; block < blocksAfter; ++block) {
        fillWithNoise(context, inputs);
        playing.process(inputs, outputs, checkBlock);
        // Only samples that are not finite fail here; denormal output is let through.
        requireFitSamples(outputs, 0, checkBlock, Denormals::Allowed,
                          "at " + hertz(rate) + " (program " + std::to_string(p) + " block " + std::to_string(block) + ")");
      }
    }
  }
}

// Input that is not finite may spoil the effect's state; switching it off and on must clear it.
void checkResetAfterBadInput(ValidationContext& context) {
  // FLT_MAX is finite yet listed as poison: adding or scaling it inside the effect can overflow to
  // infinity.
  const float poisons[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), FLT_MAX};
  const int32_t programs = programCountOf(context);
  for (float poison : poisons) {
    for (int32_t p = 0; p < programs; ++p) {
      PlayingEffect playing(context, checkRate, checkBlock, p);
      ChannelBuffers inputs = inputBuffersFor(*playing.effect, checkBlock);
      ChannelBuffers outputs = outputBuffersFor(*playing.effect, checkBlock);
      // One block of ordinary noise first, so the poison meets an effect whose state already holds
      // valid history.
      fillWithNoise(context, inputs);
      playing.process(inputs, outputs, checkBlock);
      inputs.fill(poison);
      // The output of the poisoned block itself is not checked; only the blocks after the reset
      // count.
      playing.process(inputs, outputs, checkBlock);
      // Switching off and on again, value 0 then 1, is the reset that must clear any state that is
      // not finite.
      playing.effect->dispatch(OP_SET_ACTIVE, 0, 0);
      playing.effect->dispatch(OP_SET_ACTIVE, 0, 1);
      for (int block = 0; block < blocksAfter; ++block) {
        fillWithNoise(context, inputs);
        playing.process(inputs, outputs, checkBlock);
        // 96 bytes hold the longest label, such as block 31 with a poison printed as 3.40282e+38;
        // snprintf would cut a longer one rather than overrun.
        char where[96];
        snprintf(where, sizeof where, "in block %d after a reset that followed input of %g (program %d)", block,
                 static_cast<double>(poison), p);
        requireFitSamples(outputs, 0, checkBlock, Denormals::Allowed, where);
      }
    }
  }
}

}  // namespace

// Each check runs under report.run, so one that throws is reported as failed and the later checks
// still run.
void runRecoveryChecks(ValidationContext& context, ValidationReport& report) {
  report.run("sample rates no stream can have (0, below 0, not finite) are ignored",
             [&] { checkUnusableRates(context); });
  report.run("finite positive rates far from audio keep the output finite", [&] { checkFarOffRates(context); });
  report.run("a reset after input that is not finite brings back finite output",
             [&] { checkResetAfterBadInput(context); });
}
