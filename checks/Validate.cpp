/*
 * Holds the buffer and effect helpers the check files share, and the run that strings the checks
 * together. validateModule first tries a cold load on its own and stops there if it fails.
 * Otherwise it loads the module once and gives every group of checks one ValidationContext, whose
 * generator is seeded from `seed`. The require helpers throw CheckFailure naming the channel and
 * frame of the first sample that fails.
 */
#include "checks/Validate.h"

#include <cmath>
#include <cstdio>
#include <random>

#include "checks/EditorFuzz.h"
#include "checks/OutputCanary.h"
#include "checks/Validation.h"
#include "plugin/Opcodes.h"

CheckedEffect::CheckedEffect(ValidationContext& context, float sampleRate, int32_t blockSize, int32_t program)
    : effect(createEffect(context.module, host, context.modulePath)) {
  effect->start(sampleRate, blockSize, program);
}

void fillWithNoise(ValidationContext& context, ChannelBuffers& buffers) {
  for (int c = 0; c < buffers.channels(); ++c) {
    float* channel = buffers.channel(c);
    for (int64_t i = 0; i < buffers.frames(); ++i) channel[i] = context.uniform(-1.0f, 1.0f);
  }
}

// Only frames offset to offset + frames - 1 are judged, so a short last block's stale tail is left
// alone. With Denormals::Fault a subnormal fails just as a NaN or infinity does.
void requireFitSamples(ChannelBuffers& outputs, int64_t offset, int64_t frames, Denormals denormals,
                       const std::string& where) {
  for (int c = 0; c < outputs.channels(); ++c) {
    const float* channel = outputs.channel(c);
    for (int64_t i = offset; i < offset + frames; ++i) {
      bool unfit = !std::isfinite(channel[i]) ||
                   (denormals == Denormals::Fault && std::fpclassify(channel[i]) == FP_SUBNORMAL);
      if (!unfit) continue;
      char sample[32];
      snprintf(sample, sizeof sample, "%g", static_cast<double>(channel[i]));
      throw CheckFailure("output " + std::to_string(c) + " frame " + std::to_string(i) + " is " + sample + " " + where);
    }
  }
}

// Fills every frame of every output with the canary, so requireWritten can tell which frames a
// process call left untouched.
void markUnwritten(ChannelBuffers& outputs) { outputs.fill(outputCanary()); }

void requireWritten(ChannelBuffers& outputs, int64_t frames, const std::string& where) {
  for (int c = 0; c < outputs.channels(); ++c) {
    const float* channel = outputs.channel(c);
    for (int64_t i = 0; i < frames; ++i) {
      if (!isOutputCanary(channel[i])) continue;
      throw CheckFailure("output " + std::to_string(c) + " frame " + std::to_string(i) + " was not written " + where);
    }
  }
}

void requireIdenticalChannel(ChannelBuffers& expected, ChannelBuffers& actual, int channel, const std::string& what) {
  const float* want = expected.channel(channel);
  const float* got = actual.channel(channel);
  for (int64_t i = 0; i < expected.frames(); ++i) {
    // NaN never equals NaN, so NaNs at the same frame count as identical. +0 and -0 pass too, as
    // they compare equal.
    if (want[i] == got[i] || (std::isnan(want[i]) && std::isnan(got[i]))) continue;
    char values[64];
    snprintf(values, sizeof values, "%g instead of %g", static_cast<double>(got[i]), static_cast<double>(want[i]));
    throw CheckFailure(what + ": output " + std::to_string(channel) + " frame " + std::to_string(i) + " is " + values);
  }
}

// Walks the expected buffer's channels, so `actual` needs at least as many.
void requireIdentical(ChannelBuffers& expected, ChannelBuffers& actual, const std::string& what) {
  for (int c = 0; c < expected.channels(); ++c) requireIdenticalChannel(expected, actual, c, what);
}

ChannelBuffers inputBuffersFor(HostedEffect& effect, int64_t frames) {
  return ChannelBuffers(effect.record()->inputCount, frames);
}

ChannelBuffers outputBuffersFor(HostedEffect& effect, int64_t frames) {
  return ChannelBuffers(effect.record()->outputCount, frames);
}

int validateModule(const std::string& modulePath, uint32_t seed, int32_t editorFuzzSeeds) {
  printf("validating %s\n", modulePath.c_str());
  ValidationReport report;
  report.run("load, open and close cold", [&] { checkColdLoad(modulePath); });
  if (report.anyFailed()) {
    printf("the other checks need an effect to work on\n");
    return report.finish(seed);
  }
  auto module = loadModule(modulePath);
  // One generator serves all the checks in this order, so reordering or adding a check changes the
  // random inputs of every later one.
  ValidationContext context{modulePath, *module, std::mt19937(seed)};
  // First, so that each seed starts from the module as loaded, whatever seeds ran before it.
  if (editorFuzzSeeds > 0) runEditorFuzz(context, seed, editorFuzzSeeds, report);
  runLifecycleChecks(context, report);
  runParameterChecks(context, report);
  runTextChecks(context, report);
  runProcessingChecks(context, report);
  runRecoveryChecks(context, report);
  runEditorChecks(context, report);
  return report.finish(seed);
}
