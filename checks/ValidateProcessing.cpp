/*
 * Checks the audio path at every rate and block plan: silence, then noise, then long silence, with
 * every frame written, finite and not subnormal. Further checks automate parameters every
 * sub-block, drive switch-enabled effects with odd transport answers, hold the adding and
 * overwriting forms to each other and keep channels apart. Switches come from surveyParameters on
 * one probe instance. Every check makes its own instances, so no instance's state passes from one
 * check to the next.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "checks/ParameterSurvey.h"
#include "checks/Validation.h"
#include "hosting/Transport.h"
#include "plugin/Opcodes.h"

namespace {

// The lowest rates in common use first: there the top of a filter sweep comes closest to half the rate.
constexpr float checkRates[] = {8000.0f, 11025.0f, 16000.0f, 22050.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f};

// announced is the block size the effect is started with; used is the size of the blocks it is
// then given.
struct BlockPlan {
  int32_t announced;
  int32_t used;
};

// The last plan hands the effect blocks larger than it was told to expect.
constexpr BlockPlan blockPlans[] = {{1, 1}, {31, 31}, {64, 64}, {512, 512}, {4096, 4096}, {512, 2048}};

// Silence from a fresh state, then noise, then silence long enough for the comb and filter states to
// decay into the denormal range if nothing keeps them out of it.
constexpr int64_t leadingSilence = 4096;
constexpr int64_t noiseFrames = 16384;
// 4096 + 16384 + 262144 = 282624 frames: 69 full blocks of 4096, or 9116 blocks of 31 and a last
// one of 28.
constexpr int64_t signalFrames = leadingSilence + noiseFrames + (1 << 18);

constexpr float syncRate = 44100.0f;
constexpr int32_t syncBlock = 256;
constexpr int syncBlocksPerProgram = 64;

// Frames 4096 up to 20479 carry noise.
bool isNoiseFrame(int64_t frame) { return frame >= leadingSilence && frame < leadingSilence + noiseFrames; }

void fillSignalBlock(ValidationContext& context, ChannelBuffers& inputs, int64_t start, int32_t frames) {
  for (int c = 0; c < inputs.channels(); ++c) {
    float* channel = inputs.channel(c);
    // The frame is judged by its absolute position start + i, so a block that straddles frame 4096
    // turns from silence to noise inside it.
    for (int32_t i = 0; i < frames; ++i) channel[i] = isNoiseFrame(start + i) ? context.uniform(-1.0f, 1.0f) : 0.0f;
  }
}

void processSignal(ValidationContext& context, float rate, BlockPlan plan, int32_t program) {
  CheckedEffect effect(context, rate, plan.announced, program);
  Transport transport(checkTempo, 0.0, rate);
  // The host answers time requests with this transport, advanced by each block's frames, so a
  // tempo-following effect sees steady playback.
  effect.host.timeInfoAnswer = transport.record();
  ChannelBuffers inputs = inputBuffersFor(*effect, plan.used);
  ChannelBuffers outputs = outputBuffersFor(*effect, plan.used);
  for (int64_t done = 0; done < signalFrames; done += plan.used) {
    // The last block takes what remains, e.g. 28 frames with blocks of 31.
    int32_t frames = static_cast<int32_t>(std::min<int64_t>(plan.used, signalFrames - done));
    fillSignalBlock(context, inputs, done, frames);
    // Marked again every block, so a frame the call skips is caught even when an earlier block
    // wrote it.
    markUnwritten(outputs);
    processReplacing(*effect, inputs, outputs, 0, frames);
    transport.advance(frames);
    std::string where = "at input frame " + std::to_string(done) + " (program " + std::to_string(program) +
                        ", blocks of " + std::to_string(plan.used) + ", " + std::to_string(plan.announced) + " announced)";
    requireWritten(outputs, frames, where);
    requireFitSamples(outputs, 0, frames, Denormals::Fault, where);
  }
}

void checkRate(ValidationContext& context, int rateIndex, float rate) {
  int32_t programs = 0;
  {
    // Lives only to read the program count and is gone before the plans run.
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
  // 4096 sub-blocks of 32 frames, a random program every 256, and fresh random values on every
  // parameter each time.
  for (int round = 0; round < 4096; ++round) {
    if (round % 256 == 0 && record.programCount > 0) effect->dispatch(OP_SET_PROGRAM, 0, context.below(record.programCount));
    for (int32_t i = 0; i < record.paramCount; ++i) effect->setParam(i, context.uniform(0.0f, 1.0f));
    fillWithNoise(context, inputs);
    processReplacing(*effect, inputs, outputs, 0, subBlock);
    // Subnormals are allowed here; only non-finite samples fail.
    requireFitSamples(outputs, 0, subBlock, Denormals::Allowed, "in sub-block " + std::to_string(round));
  }
}

// Gives the host's answer for one synchronised block.
using TransportScript = std::function<HostTimeInfo*(int block)>;

void processSwitchedOn(ValidationContext& context, int32_t switchParam, const TransportScript& script) {
  CheckedEffect effect(context, syncRate, syncBlock);
  ChannelBuffers inputs = inputBuffersFor(*effect, syncBlock);
  ChannelBuffers outputs = outputBuffersFor(*effect, syncBlock);
  int block = 0;
  for (int32_t p = 0; p < effect->record()->programCount; ++p) {
    // block counts on across programs, so the script sees one numbering for the whole pass. The
    // switch is set again after each program change, since selecting a program may load another
    // value for it.
    effect->dispatch(OP_SET_PROGRAM, 0, p);
    effect->setParam(switchParam, 1.0f);
    for (int i = 0; i < syncBlocksPerProgram; ++i, ++block) {
      // The pointer is read during the block, so each script returns the address of a variable it
      // keeps alive, not of a temporary.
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
  info.timeFlags = TIME_POSITION_VALID | TIME_TEMPO_VALID | extraFlags;
  return info;
}

void checkJumpingTransport(ValidationContext& context, int32_t switchParam) {
  HostTimeInfo info = playingAt(0.0, checkTempo, TIME_CHANGED);
  processSwitchedOn(context, switchParam, [&](int) {
    double position = info.positionQuarters;
    switch (context.below(4)) {
      // One block ahead at the current tempo: 256 * 120 / 60 / 44100 ≈ 0.0116 quarters at 120 BPM.
      // The other cases jump back, jump far ahead, or land anywhere in -100..100.
      case 0: position += syncBlock * info.tempoBpm / 60.0 / syncRate; break;
      case 1: position -= context.uniform(0.0f, 64.0f); break;
      case 2: position += context.uniform(0.0f, 1000.0f); break;
      default: position = context.uniform(-100.0f, 100.0f); break;
    }
    // Tempo is drawn anew each block in 20..300, and TIME_CHANGED is set only on some blocks.
    info = playingAt(position, context.uniform(20.0f, 300.0f), context.below(2) ? TIME_CHANGED : 0);
    return &info;
  });
}

void checkOddTransports(ValidationContext& context, int32_t switchParam) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double largest = std::numeric_limits<double>::max();
  // Eleven answers: tempos of 0, below 0, NaN, infinite or huge, then NaN, minus infinity or huge
  // positions flagged as changed.
  const HostTimeInfo odd[] = {playingAt(4.0, 0.0, 0),          playingAt(4.0, -120.0, 0),
                              playingAt(4.0, nan, 0),          playingAt(4.0, inf, 0),
                              playingAt(4.0, 1e20, 0),         playingAt(4.0, 1e300, 0),
                              playingAt(4.0, largest, 0),      playingAt(nan, checkTempo, TIME_CHANGED),
                              playingAt(-inf, checkTempo, TIME_CHANGED), playingAt(1e308, checkTempo, TIME_CHANGED),
                              playingAt(-largest, checkTempo, TIME_CHANGED)};
  HostTimeInfo info{};
  processSwitchedOn(context, switchParam, [&](int block) {
    // Cycled by block number, so the 64 blocks of each program see each of the eleven at least
    // five times.
    info = odd[static_cast<size_t>(block) % (sizeof odd / sizeof odd[0])];
    return &info;
  });
}

// The outputs `sum` should hold after adding `added` onto `before`: the same float additions.
void addInto(ChannelBuffers& sum, ChannelBuffers& before, ChannelBuffers& added) {
  for (int c = 0; c < sum.channels(); ++c) {
    for (int64_t i = 0; i < sum.frames(); ++i) sum.channel(c)[i] = before.channel(c)[i] + added.channel(c)[i];
  }
}

// Three effects hear the same input: one adds onto zeros, one adds onto outputs that hold noise, one
// overwrites outputs that hold a marker. Adding must add onto what is there, overwriting must write
// every frame, and both must give the same sound.
void checkProcessForms(ValidationContext& context, bool overwrites) {
  constexpr int32_t block = 256;
  constexpr float rate = 44100.0f;
  // A temporary instance used only for the program count.
  int32_t programs = CheckedEffect(context, rate, block)->record()->programCount;
  for (int32_t p = 0; p < programs; ++p) {
    // Three fresh instances per program, each with its own transport, so all start from the same
    // state.
    PlayingEffect ontoZeros(context, rate, block, p), ontoNoise(context, rate, block, p),
        overwriting(context, rate, block, p);
    ChannelBuffers inputs = inputBuffersFor(*ontoZeros.effect, block);
    ChannelBuffers zeros = outputBuffersFor(*ontoZeros.effect, block);
    ChannelBuffers noise = outputBuffersFor(*ontoZeros.effect, block);
    ChannelBuffers noiseBefore = outputBuffersFor(*ontoZeros.effect, block);
    ChannelBuffers expected = outputBuffersFor(*ontoZeros.effect, block);
    ChannelBuffers written = outputBuffersFor(*ontoZeros.effect, block);
    for (int round = 0; round < 32; ++round) {
      std::string where = "program " + std::to_string(p) + " block " + std::to_string(round);
      fillWithNoise(context, inputs);
      zeros.fill(0.0f);
      fillWithNoise(context, noiseBefore);
      // noiseBefore keeps the values from before the call, since processAdding changes noise in
      // place.
      noise = noiseBefore;
      markUnwritten(written);
      ontoZeros.effect->processAdding(inputs.at(0), zeros.at(0), block);
      ontoNoise.effect->processAdding(inputs.at(0), noise.at(0), block);
      if (overwrites) overwriting.effect->processOverwriting(inputs.at(0), written.at(0), block);
      // All transports move by the block, so the three effects keep seeing the same time.
      for (PlayingEffect* playing : {&ontoZeros, &ontoNoise, &overwriting}) playing->transport.advance(block);
      // expected holds noiseBefore plus what adding onto zeros produced, e.g. 0.25 before and 0.5
      // added give 0.75, which the noise run must match exactly.
      addInto(expected, noiseBefore, zeros);
      requireIdentical(expected, noise, "adding onto outputs that held noise, " + where);
      // Without the overwriting flag, only the adding comparison applies.
      if (!overwrites) continue;
      requireWritten(written, block, "by overwriting, " + where);
      requireIdentical(zeros, written, "overwriting against adding onto zeros, " + where);
    }
  }
}

// Every switch at its upper value: a switch that sets the channels apart (a stereo mode) is then on.
void switchEverythingOn(HostedEffect& effect, const std::vector<ParameterSurvey::Switch>& switches) {
  for (const ParameterSurvey::Switch& on : switches) effect.setParam(on.index, 1.0f);
}

// Noise on one input must leave the other output exactly as silence on both leaves it.
void checkChannelsSeparate(ValidationContext& context, const std::vector<ParameterSurvey::Switch>& switches) {
  constexpr int32_t block = 256;
  constexpr float rate = 44100.0f;
  int32_t programs = CheckedEffect(context, rate, block)->record()->programCount;
  for (int32_t p = 0; p < programs; ++p) {
    CheckedEffect silent(context, rate, block, p), leftOnly(context, rate, block, p), rightOnly(context, rate, block, p);
    // All three get the same switches on, so only their inputs differ.
    for (CheckedEffect* effect : {&silent, &leftOnly, &rightOnly}) switchEverythingOn(**effect, switches);
    ChannelBuffers silence = inputBuffersFor(*silent, block), left = inputBuffersFor(*silent, block),
                   right = inputBuffersFor(*silent, block);
    ChannelBuffers silentOut = outputBuffersFor(*silent, block), leftOut = outputBuffersFor(*silent, block),
                   rightOut = outputBuffersFor(*silent, block);
    for (int round = 0; round < 32; ++round) {
      fillWithNoise(context, left);
      // right starts as a copy of left; then left loses input 1 and right loses input 0, so the
      // noise each side hears is the same.
      right = left;
      std::fill_n(left.channel(1), block, 0.0f);
      std::fill_n(right.channel(0), block, 0.0f);
      processReplacing(*silent, silence, silentOut, 0, block);
      processReplacing(*leftOnly, left, leftOut, 0, block);
      processReplacing(*rightOnly, right, rightOut, 0, block);
      std::string where = " (program " + std::to_string(p) + " block " + std::to_string(round) + ")";
      // Only channels 0 and 1 are compared: output 1 of the left-only effect and output 0 of the
      // right-only one must match the silent effect's bit for bit.
      requireIdenticalChannel(silentOut, leftOut, 1, "noise on input 0 alone reached the other side" + where);
      requireIdenticalChannel(silentOut, rightOut, 0, "noise on input 1 alone reached the other side" + where);
    }
  }
}

// Any switch may be the one that makes the effect follow the host's tempo: each is tried on in turn.
void runTransportChecks(ValidationContext& context, ValidationReport& report,
                        const std::vector<ParameterSurvey::Switch>& switches) {
  if (switches.empty()) {
    report.skip("transport checks", "the module has no switch that could make it follow the host's tempo");
    return;
  }
  for (const ParameterSurvey::Switch& on : switches) {
    const std::string setting = on.name + " on, ";
    report.run(setting + "a transport jumping backwards and forwards", [&] { checkJumpingTransport(context, on.index); });
    report.run(setting + "no time record", [&] {
      // A null answer stands for a host with no time record.
      processSwitchedOn(context, on.index, [](int) { return static_cast<HostTimeInfo*>(nullptr); });
    });
    report.run(setting + "tempos and positions of 0, below 0, huge or not finite",
               [&] { checkOddTransports(context, on.index); });
  }
}

}  // namespace

void runProcessingChecks(ValidationContext& context, ValidationReport& report) {
  int rateIndex = 0;
  for (float rate : checkRates) {
    // index is this rate's position, 0 for 8000 Hz up to 7 for 192000 Hz, and picks the programs
    // in checkRate.
    int index = rateIndex++;
    report.run("noise and silence at " + std::to_string(static_cast<int>(rate)) +
                   " Hz, blocks of 1 to 4096 frames and beyond the announced size",
               [&] { checkRate(context, index, rate); });
  }
  report.run("automation every 32 frames stays finite", [&] { checkAutomation(context); });
  // One probe serves the switch survey and supplies the flags and channel counts read below.
  CheckedEffect probe(context, 44100.0f, 512);
  std::vector<ParameterSurvey::Switch> switches = surveyParameters(*probe).switches;
  runTransportChecks(context, report, switches);
  const EffectRecord& record = *probe->record();
  bool overwrites = (record.flags & EFFECT_FLAG_OVERWRITING) != 0;
  report.run(overwrites ? "adding adds onto what the outputs hold, overwriting writes every frame, both sound the same"
                        : "adding adds onto what the outputs hold",
             [&] { checkProcessForms(context, overwrites); });
  // The comparison uses channels 0 and 1, so it needs at least two inputs and two outputs.
  if (record.inputCount >= 2 && record.outputCount >= 2) {
    report.run("each output follows its own input alone, every switch on",
               [&] { checkChannelsSeparate(context, switches); });
  } else {
    report.skip("each output follows its own input alone", "the module has fewer than two inputs or outputs");
  }
}
