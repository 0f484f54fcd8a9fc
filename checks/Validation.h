#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "checks/ValidationReport.h"
#include "hosting/ChannelBuffers.h"
#include "hosting/EffectLoading.h"
#include "hosting/Transport.h"
#include "platform/scripted/ScriptedDisplay.h"
#include "plugin/EditorRect.h"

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

// The tempo of the transports the checks play.
constexpr double checkTempo = 120.0;

// An effect with a playing transport of its own, so that several effects can hear the same song.
struct PlayingEffect {
  PlayingEffect(ValidationContext& context, float sampleRate, int32_t blockSize, int32_t program)
      : effect(context, sampleRate, blockSize, program), transport(checkTempo, 0.0, sampleRate) {
    effect.host.timeInfoAnswer = transport.record();
  }

  // Processes one block with processReplacing and moves the transport on.
  void process(ChannelBuffers& inputs, ChannelBuffers& outputs, int32_t frames) {
    processReplacing(*effect, inputs, outputs, 0, frames);
    transport.advance(frames);
  }

  CheckedEffect effect;
  Transport transport;
};

// Fills every channel with white noise between -1 and 1.
void fillWithNoise(ValidationContext& context, ChannelBuffers& buffers);

// Throws CheckFailure naming the first sample that is not finite, or that is denormal when
// denormals count as a fault.
enum class Denormals { Allowed, Fault };
void requireFitSamples(ChannelBuffers& outputs, int64_t offset, int64_t frames, Denormals denormals,
                       const std::string& where);

// Fills the outputs with a NaN of a pattern no processing produces, so that requireWritten can tell
// the frames a process call left alone.
void markUnwritten(ChannelBuffers& outputs);
// Throws CheckFailure naming the first of the first `frames` frames that still holds the mark.
void requireWritten(ChannelBuffers& outputs, int64_t frames, const std::string& where);

// Throws CheckFailure at the first sample that differs between the two buffers (zeros of either
// sign are equal, as are NaNs).
void requireIdentical(ChannelBuffers& expected, ChannelBuffers& actual, const std::string& what);
void requireIdenticalChannel(ChannelBuffers& expected, ChannelBuffers& actual, int channel, const std::string& what);

// The input and output buffers the effect's channel counts call for.
ChannelBuffers inputBuffersFor(HostedEffect& effect, int64_t frames);
ChannelBuffers outputBuffersFor(HostedEffect& effect, int64_t frames);

// Loads the module afresh, creates, opens and closes an effect, and unloads it again.
void checkColdLoad(const std::string& modulePath);

// The editor's rectangle, as the host asks for it; throws CheckFailure for none or an empty one.
EditorRect editorRectangle(HostedEffect& effect);
// The display's pixels, row by row.
std::vector<uint32_t> screenOf(const headless::Display& display);

void runLifecycleChecks(ValidationContext& context, ValidationReport& report);
void runParameterChecks(ValidationContext& context, ValidationReport& report);
void runTextChecks(ValidationContext& context, ValidationReport& report);
void runProcessingChecks(ValidationContext& context, ValidationReport& report);
void runRecoveryChecks(ValidationContext& context, ValidationReport& report);
void runEditorChecks(ValidationContext& context, ValidationReport& report);
