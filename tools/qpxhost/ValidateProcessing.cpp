/*
 * Checks a module's audio processing: noise between stretches of silence at five rates and six
 * block plans, where every output must be finite and free of denormals; random automation of every
 * parameter every 32 frames; sync under jumping, missing and odd transports when a parameter named
 * Sync exists; and, for modules offering overwriting, that adding onto zeroed outputs gives the
 * same samples as overwriting. Each check opens its own CheckedEffect instances and runs under
 * report.run.
 */
#include <cmath>
#include <functional>
#include <limits>

#include "ToolError.h"
#include "Transport.h"
#include "Validation.h"
#include "plugin/Opcodes.h"

namespace {

constexpr float checkRates[] = {22050.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f};

struct BlockPlan {
  // announced is the block size given when the effect starts; used is the size of the blocks
  // actually processed.
  int32_t announced;
  int32_t used;
};

// The last plan hands the effect blocks larger than it was told to expect.
constexpr BlockPlan blockPlans[] = {{1, 1}, {31, 31}, {64, 64}, {512, 512}, {4096, 4096}, {512, 2048}};

// Silence from a fresh state, then noise, then silence long enough for the comb and filter states to
// decay into the denormal range if nothing keeps them out of it.
constexpr int64_t leadingSilence = 4096;
constexpr int64_t noiseFrames = 16384;
// 4096 + 16384 + 262144 = 282624 frames, of which frames 4096 to 20479 carry noise.
constexpr int64_t signalFrames = leadingSilence + noiseFrames + (1 << 18);

constexpr double checkTempo = 120.0;
constexpr float syncRate = 44100.0f;
constexpr int32_t syncBlock = 256;
constexpr int syncBlocksPerProgram = 64;

bool isNoiseFrame(int64_t frame) { return frame >= leadingSilence && frame < leadingSilence + noiseFrames; }

void fillSignalBlock(ValidationContext& context, ChannelBuffers& inputs, int64_t start, int32_t frames) {
  for (int c = 0; c < inputs.channels(); ++c) {
    float* channel = inputs.channel(c);
    // uniform is drawn per sample and channel, so the channels get different noise.
    for (int32_t i = 0; i < frames; ++i) channel[i] = isNoiseFrame(start + i) ? context.uniform(-1.0f, 1.0f) : 0.0f;
  }
}

void processSignal(ValidationContext& context, float rate, BlockPlan plan, int32_t program) {
  CheckedEffect effect(context, rate, plan.announced, program);
  Transport transport(checkTempo, 0.0, rate);
  effect.host.timeInfoAnswer = transport.record();
  ChannelBuffers inputs = inputBuffersFor(*effect, plan.used);
  ChannelBuffers outputs = outputBuffersFor(*effect, plan.used);
  for (int64_t done = 0; done < signalFrames; done += plan.used) {
    // The last block takes what remains: in blocks of 31, 9116 full blocks cover 282596 frames and
    // a block of 28 follows; 512, 2048 and 4096 divide the signal exactly.
    int32_t frames = static_cast<int32_t>(std::min<int64_t>(plan.used, signalFrames - done));
    fillSignalBlock(context, inputs, done, frames);
    processReplacing(*effect, inputs, outputs, 0, frames);
    transport.advance(frames);
    // Only this check treats denormals as a fault; the automation and sync checks allow them.
    requireFitSamples(outputs, 0, frames, Denormals::Fault,
                      "at input frame " + std::to_string(done) + " (program " + std::to_string(program) + ", blocks of " +
                          std::to_string(plan.used) + ", " + std::to_string(plan.announced) + " announced)");
  }
}

void checkRate(ValidationContext& context, int rateIndex, float rate) {
  int32_t programs = 0;
  {
    // The probe only reads the program count and is closed before the plans run.
    CheckedEffect probe(context, rate, 512);
    programs = probe->record()->programCount;
  }
  int planIndex = 0;
  for (BlockPlan plan : blockPlans) {
    // Across the five rates the plans visit every program.
    int32_t program = programs > 0 ? (rateIndex * 6 + planIndex++) % programs : 0;
    processSignal(context, rate, plan, program);
  }
}

void checkAutomation(ValidationContext& context) {
  constexpr int32_t subBlock = 32;
  CheckedEffect effect(context, 44100.0f, 512);
  ChannelBuffers inputs = inputBuffersFor(*effect, subBlock);
  ChannelBuffers outputs = outputBuffersFor(*effect, subBlock);
  const EffectRecord& record = *effect->record();
  for (int round = 0; round < 4096; ++round) {
    // Every 256 rounds, 16 times in all, a random program is chosen; every parameter then gets a
    // fresh random value before each 32-frame sub-block.
    if (round % 256 == 0 && record.programCount > 0) effect->dispatch(OP_SET_PROGRAM, 0, context.below(record.programCount));
    for (int32_t i = 0; i < record.paramCount; ++i) effect->setParam(i, context.uniform(0.0f, 1.0f));
    fillWithNoise(context, inputs);
    processReplacing(*effect, inputs, outputs, 0, subBlock);
    requireFitSamples(outputs, 0, subBlock, Denormals::Allowed, "in sub-block " + std::to_string(round));
  }
}

// Gives the host's answer for one synchronised block.
using TransportScript = std::function<HostTimeInfo*(int block)>;

void processSynced(ValidationContext& context, int32_t syncParam, const TransportScript& script) {
  CheckedEffect effect(context, syncRate, syncBlock);
  ChannelBuffers inputs = inputBuffersFor(*effect, syncBlock);
  ChannelBuffers outputs = outputBuffersFor(*effect, syncBlock);
  int block = 0;
  // block runs on across programs, so a script sees one continuous count; a module with no
  // programs processes nothing here.
  for (int32_t p = 0; p < effect->record()->programCount; ++p) {
    effect->dispatch(OP_SET_PROGRAM, 0, p);
    // Sync is set to 1 after each program change, so every program runs with it on.
    effect->setParam(syncParam, 1.0f);
    for (int i = 0; i < syncBlocksPerProgram; ++i, ++block) {
      effect.host.timeInfoAnswer = script(block);
      fillWithNoise(context, inputs);
      processReplacing(*effect, inputs, outputs, 0, syncBlock);
      requireFitSamples(outputs, 0, syncBlock, Denormals::Allowed,
                        "in block " + std::to_string(i) + " of program " + std::to_string(p));
    }
  }
}

HostTimeInfo playingAt(double position, double tempo, int32_t extraFlags) {
  HostTimeInfo info{};
  info.positionQuarters = position;
  info.tempoBpm = tempo;
  // Position and tempo are marked valid whatever values they hold; extraFlags only adds to them.
  info.timeFlags = TIME_POSITION_VALID | TIME_TEMPO_VALID | extraFlags;
  return info;
}

void checkJumpingTransport(ValidationContext& context, int32_t syncParam) {
  HostTimeInfo info = playingAt(0.0, checkTempo, TIME_CHANGED);
  processSynced(context, syncParam, [&](int) {
    double position = info.positionQuarters;
    switch (context.below(4)) {
      // One block's worth of quarters at the current tempo: 256 × 120 / 60 / 44100 ≈ 0.0116.
      case 0: position += syncBlock * info.tempoBpm / 60.0 / syncRate; break;
      case 1: position -= context.uniform(0.0f, 64.0f); break;
      case 2: position += context.uniform(0.0f, 1000.0f); break;
      default: position = context.uniform(-100.0f, 100.0f); break;
    }
    // The tempo changes at random between 20 and 300 each block, and TIME_CHANGED is set about
    // half the time.
    info = playingAt(position, context.uniform(20.0f, 300.0f), context.below(2) ? TIME_CHANGED : 0);
    // info outlives each call and is refreshed per block, so the returned pointer stays valid
    // while the effect processes.
    return &info;
  });
}

void checkOddTransports(ValidationContext& context, int32_t syncParam) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const HostTimeInfo odd[] = {playingAt(4.0, 0.0, 0), playingAt(4.0, -120.0, 0), playingAt(4.0, nan, 0),
                              playingAt(4.0, inf, 0), playingAt(nan, checkTempo, TIME_CHANGED),
                              playingAt(-inf, checkTempo, TIME_CHANGED)};
  HostTimeInfo info{};
  processSynced(context, syncParam, [&](int block) {
    // Block b gets record b % 6, copied into info so the effect is handed a pointer to non-const
    // data.
    info = odd[static_cast<size_t>(block) % (sizeof odd / sizeof odd[0])];
    return &info;
  });
}

void checkAddingEqualsOverwriting(ValidationContext& context) {
  constexpr int32_t block = 256;
  int32_t programs = CheckedEffect(context, 44100.0f, block)->record()->programCount;
  for (int32_t p = 0; p < programs; ++p) {
    CheckedEffect adding(context, 44100.0f, block, p);
    CheckedEffect overwriting(context, 44100.0f, block, p);
    // Each instance has its own transport, advanced alike, so both see the same time.
    Transport addingTransport(checkTempo, 0.0, 44100.0), overwritingTransport(checkTempo, 0.0, 44100.0);
    adding.host.timeInfoAnswer = addingTransport.record();
    overwriting.host.timeInfoAnswer = overwritingTransport.record();
    // Both effects process the same input buffers, built for the adding instance.
    ChannelBuffers inputs = inputBuffersFor(*adding, block);
    ChannelBuffers added = outputBuffersFor(*adding, block);
    ChannelBuffers overwritten = outputBuffersFor(*overwriting, block);
    for (int round = 0; round < 32; ++round) {
      fillWithNoise(context, inputs);
      added.fill(0.0f);
      // Whatever the outputs held before must be gone after overwriting.
      overwritten.fill(0.5f);
      adding->processAdding(inputs.at(0), added.at(0), block);
      overwriting->processOverwriting(inputs.at(0), overwritten.at(0), block);
      addingTransport.advance(block);
      overwritingTransport.advance(block);
      // Adding onto zeros must give exactly the samples overwriting leaves over the 0.5 fill, for
      // 32 blocks per program.
      requireIdentical(added, overwritten, "program " + std::to_string(p) + " block " + std::to_string(round));
    }
  }
}

int32_t syncParamOf(ValidationContext& context) {
  CheckedEffect effect(context, syncRate, syncBlock);
  // findParam throws ToolError when no parameter is named Sync, which runSyncChecks turns into a
  // skip.
  return findParam(*effect, "Sync");
}

void runSyncChecks(ValidationContext& context, ValidationReport& report) {
  int32_t syncParam = -1;
  try {
    syncParam = syncParamOf(context);
  } catch (const ToolError&) {
    report.skip("sync checks", "the module has no parameter named Sync");
    return;
  }
  report.run("sync on, a transport jumping backwards and forwards",
             [&] { checkJumpingTransport(context, syncParam); });
  report.run("sync on, no time record", [&] {
    processSynced(context, syncParam, [](int) { return static_cast<HostTimeInfo*>(nullptr); });
  });
  report.run("sync on, a tempo of 0, below 0 or not finite, and a position not finite",
             [&] { checkOddTransports(context, syncParam); });
}

}  // namespace

void runProcessingChecks(ValidationContext& context, ValidationReport& report) {
  int rateIndex = 0;
  for (float rate : checkRates) {
    // index is taken before the increment, so the five rates get indices 0 to 4.
    int index = rateIndex++;
    report.run("noise and silence at " + std::to_string(static_cast<int>(rate)) +
                   " Hz, blocks of 1 to 4096 frames and beyond the announced size",
               [&] { checkRate(context, index, rate); });
  }
  report.run("automation every 32 frames stays finite", [&] { checkAutomation(context); });
  runSyncChecks(context, report);
  // A temporary instance is opened only to read the flags.
  if (CheckedEffect(context, 44100.0f, 512)->record()->flags & EFFECT_FLAG_OVERWRITING) {
    report.run("adding onto zeroed outputs equals overwriting", [&] { checkAddingEqualsOverwriting(context); });
  } else {
    report.skip("adding onto zeroed outputs equals overwriting", "the module does not offer overwriting");
  }
}
