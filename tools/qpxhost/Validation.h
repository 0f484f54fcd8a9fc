#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "ChannelBuffers.h"
#include "EffectModule.h"
#include "ValidationReport.h"

// What every group of checks shares: the module, kept loaded, and one seeded random source.
struct ValidationContext {
  std::string modulePath;
  const LoadedModule& module;
  std::mt19937 random;

  float uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }
  int32_t below(int32_t count) { return std::uniform_int_distribution<int32_t>(0, count - 1)(random); }
};

// An effect with a host of its own, opened and switched on as a host does.
struct CheckedEffect {
  CheckedEffect(ValidationContext& context, float sampleRate, int32_t blockSize, int32_t program = 0);

  HostedEffect& operator*() { return *effect; }
  HostedEffect* operator->() { return effect.get(); }

  ToolHost host;
  std::unique_ptr<HostedEffect> effect;
};

// Fills every channel with white noise between -1 and 1.
void fillWithNoise(ValidationContext& context, ChannelBuffers& buffers);

// Throws CheckFailure naming the first sample that is not finite, or that is denormal when
// denormals count as a fault.
enum class Denormals { Allowed, Fault };
void requireFitSamples(ChannelBuffers& outputs, int64_t offset, int64_t frames, Denormals denormals,
                       const std::string& where);

// Throws CheckFailure at the first sample that differs between the two buffers (zeros of either
// sign are equal, as are NaNs).
void requireIdentical(ChannelBuffers& expected, ChannelBuffers& actual, const std::string& what);

// The input and output buffers the effect's channel counts call for.
ChannelBuffers inputBuffersFor(HostedEffect& effect, int64_t frames);
ChannelBuffers outputBuffersFor(HostedEffect& effect, int64_t frames);

// Loads the module afresh, creates, opens and closes an effect, and unloads it again.
void checkColdLoad(const std::string& modulePath);

void runLifecycleChecks(ValidationContext& context, ValidationReport& report);
void runParameterChecks(ValidationContext& context, ValidationReport& report);
void runTextChecks(ValidationContext& context, ValidationReport& report);
void runProcessingChecks(ValidationContext& context, ValidationReport& report);
void runEditorChecks(ValidationContext& context, ValidationReport& report);
