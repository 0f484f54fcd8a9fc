/*
 * Acts as a host for one seed: it makes, connects, activates and runs instances of the plug-in in
 * a random order and checks each run. The constructor reads the ports from portTable and keeps a
 * record for each one, with one audio buffer slot per audio port. `run` takes 200 steps from
 * `next`, names each by seed and step, and prefixes any CheckFailure with that name; it then
 * destroys the instance and checks for leaks. `runAndCheck` replaces every buffer with a guarded
 * one sized to the block, runs while counting allocations, checks the outputs, and right after an
 * activate compares them with a fresh instance's. poisoned_ and freshlyActivated_ carry the
 * checks' state from step to step.
 */
#include "Lv2FuzzSession.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>

#include <algorithm>
#include <cstring>

#include "OutputChecks.h"
#include "checks/AllocationCounter.h"
#include "checks/ValidationReport.h"
#include "lv2/PortValues.h"

namespace {

constexpr int32_t stepsPerSeed = 200;

}  // namespace

Lv2FuzzSession::Lv2FuzzSession(const LV2_Descriptor& plugin, uint32_t seed)
    : plugin_(plugin),
      seed_(seed),
      dice_(seed),
      sequenceUrids_(SequenceUrids::mapped(*urids_.map())),
      options_{{LV2_OPTIONS_INSTANCE, 0, urids_(LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t), urids_(LV2_ATOM__Int),
                &announcedBlock_},
               {LV2_OPTIONS_INSTANCE, 0, urids_(LV2_BUF_SIZE__nominalBlockLength), sizeof(int32_t),
                urids_(LV2_ATOM__Int), &announcedBlock_},
               {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}},
      mapFeature_{LV2_URID__map, urids_.map()},
      optionsFeature_{LV2_OPTIONS__options, options_},
      boundedFeature_{LV2_BUF_SIZE__boundedBlockLength, nullptr} {
  // The ports come from the plug-in's own table, so a port added there is fuzzed too.
  for (uint32_t index = 0; index < PortCount; ++index) {
    auto port = static_cast<PortIndex>(index);
    PortKind kind = portTable[index].kind;
    if (kind == PortKind::AudioInput || kind == PortKind::AudioOutput) {
      // Audio port i starts unconnected, and buffers_[i] is its own buffer; makeInstance pairs
      // them by index.
      audio_.push_back({port, kind == PortKind::AudioOutput, -1});
      buffers_.emplace_back();
    } else if (kind == PortKind::TimeInput) {
      times_.push_back({port, false, GuardedBuffer()});
    } else if (isControl(kind)) {
      // controls_ is filled only here, so the value pointers that connectAll hands out stay valid.
      controls_.push_back({port, defaultPortValue(port), false});
    }
  }
}

Lv2FuzzSession::~Lv2FuzzSession() { destroyInstance(); }

void Lv2FuzzSession::run(IsolatedCheck& isolated) {
  for (int32_t step = 1; step <= stepsPerSeed; ++step) {
    FuzzStep operation = next();
    std::string where = "seed " + std::to_string(seed_) + ", step " + std::to_string(step) + ", " + operation.what;
    // The step is named to the check before it runs, so any failure during it carries that name.
    isolated.step(where);
    try {
      operation.run();
    } catch (const CheckFailure& failure) {
      throw CheckFailure(where + ": " + failure.what());
    }
  }
  std::string where = "seed " + std::to_string(seed_) + ", after the last step, cleaning up";
  isolated.step(where);
  try {
    // Cleanup and the leak check are a final stage with a name of their own.
    destroyInstance();
    IsolatedCheck::requireNoLeaks();
  } catch (const CheckFailure& failure) {
    throw CheckFailure(where + ": " + failure.what());
  }
}

void Lv2FuzzSession::chooseFeatures() {
  // The map is offered 80% of the time; two of the seven block sizes are 0, and with 0 no block
  // length is announced.
  withMap_ = dice_.chance(0.8);
  const int32_t blocks[] = {0, 0, 64, 256, 512, 1000, 4096};
  announcedBlock_ = dice_.pick(blocks);
  features_.clear();
  if (withMap_) features_.push_back(&mapFeature_);
  if (announcedBlock_ > 0) {
    features_.push_back(&optionsFeature_);
    features_.push_back(&boundedFeature_);
  }
  // The null pointer ends the feature array that instantiate reads.
  features_.push_back(nullptr);
}

std::string Lv2FuzzSession::featuresText() const {
  std::string text = withMap_ ? "with the URID map" : "without the URID map";
  if (announcedBlock_ > 0) text += ", blocks of at most " + std::to_string(announcedBlock_) + " frames";
  return text;
}

// A new instance has nothing connected; a host usually connects every port at once.
void Lv2FuzzSession::makeInstance(double sampleRate, bool connectEverything) {
  // Any earlier instance is cleaned up first; the host keeps at most one.
  destroyInstance();
  sampleRate_ = sampleRate;
  instance_ = plugin_.instantiate(&plugin_, sampleRate, "", features_.data());
  poisoned_ = false;
  freshlyActivated_ = false;
  for (size_t i = 0; i < audio_.size(); ++i) audio_[i].buffer = connectEverything ? static_cast<int32_t>(i) : -1;
  for (ControlPort& port : controls_) port.connected = connectEverything;
  for (TimePort& port : times_) port.connected = connectEverything;
  // A refused instance leaves instance_ null and nothing is connected; otherwise ports left
  // unconnected are connected to null.
  if (instance_ != nullptr) connectAll(instance_, buffers_);
}

void Lv2FuzzSession::destroyInstance() {
  if (instance_ != nullptr) plugin_.cleanup(instance_);
  instance_ = nullptr;
}

void Lv2FuzzSession::connectAll(LV2_Handle instance, std::vector<GuardedBuffer>& buffers) {
  for (const AudioPort& port : audio_) {
    // Ports marked unconnected are passed null; the others get the buffer at their index in the
    // given vector, which may be a copy.
    plugin_.connect_port(instance, port.index, port.buffer >= 0 ? buffers[static_cast<size_t>(port.buffer)].samples() : nullptr);
  }
  for (ControlPort& port : controls_) plugin_.connect_port(instance, port.index, port.connected ? &port.value : nullptr);
  // A time port that has not run yet holds an empty buffer, whose data lies on the protected page.
  for (TimePort& port : times_) plugin_.connect_port(instance, port.index, port.connected ? port.sequence.data() : nullptr);
}

bool Lv2FuzzSession::audioComplete() const {
  return std::all_of(audio_.begin(), audio_.end(), [](const AudioPort& port) { return port.buffer >= 0; });
}

bool Lv2FuzzSession::ownBuffer(const AudioPort& port) const {
  // The port has its own buffer when no other port has the same index; example: an input and an
  // output both on buffer 0 give a count of 2.
  return std::count_if(audio_.begin(), audio_.end(), [&](const AudioPort& other) { return other.buffer == port.buffer; }) == 1;
}

void Lv2FuzzSession::fill(float* samples, uint32_t frames, const InputSignal& signal) {
  constexpr float smallestNormal = 1.17549435e-38f;
  for (uint32_t i = 0; i < frames; ++i) {
    switch (signal.kind) {
      case InputSignal::Silence: samples[i] = 0.0f; break;
      case InputSignal::FullScaleDc: samples[i] = 1.0f; break;
      case InputSignal::Nyquist: samples[i] = i % 2 == 0 ? 1.0f : -1.0f; break;
      // Noise of magnitude under 1 times the smallest normal float gives subnormal samples or
      // zero.
      case InputSignal::Denormals: samples[i] = static_cast<float>(dice_.uniform(-1.0, 1.0)) * smallestNormal; break;
      default: samples[i] = static_cast<float>(dice_.uniform(-1.0, 1.0)); break;
    }
  }
  // NotFitAt fills noise and then replaces one sample, but only when that frame falls within the
  // block.
  if (signal.kind == InputSignal::NotFitAt && signal.frame < frames) samples[signal.frame] = signal.value;
}

// Fresh buffers of exactly the block's length, so a plug-in that goes past it faults: outputs
// marked unwritten, then the inputs, which write over any output that shares their buffer.
void Lv2FuzzSession::prepareBuffers(uint32_t frames, const InputSignal& signal) {
  for (GuardedBuffer& buffer : buffers_) {
    // Each block gets new buffers, sized exactly to frames floats.
    buffer = GuardedBuffer(frames * sizeof(float));
    fillWithCanary(buffer);
  }
  for (const AudioPort& port : audio_) {
    // Inputs are filled after the canary, so a buffer shared with an output holds the input.
    if (!port.output && port.buffer >= 0) fill(buffers_[static_cast<size_t>(port.buffer)].samples(), frames, signal);
  }
}

void Lv2FuzzSession::runAndCheck(uint32_t frames, const InputSignal& signal, const std::vector<TimePortBytes>& sequences) {
  prepareBuffers(frames, signal);
  for (size_t i = 0; i < times_.size(); ++i) {
    // sequences must hold one entry per time port, in times_ order; each is copied into a buffer
    // exactly its size.
    times_[i].sequence = GuardedBuffer(sequences[i].bytes.size());
    std::memcpy(times_[i].sequence.data(), sequences[i].bytes.data(), sequences[i].bytes.size());
  }
  // Only a bad sample that actually reaches a fully connected run marks the instance.
  if (signal.kind == InputSignal::NotFitAt && frames > signal.frame && audioComplete()) poisoned_ = true;
  // Only the first run after an activate is compared, and only when all audio is connected, no bad
  // input has arrived and there are frames; the flag is cleared either way.
  bool compareWithFresh = freshlyActivated_ && !poisoned_ && audioComplete() && frames > 0;
  freshlyActivated_ = false;
  std::vector<GuardedBuffer> before;
  if (compareWithFresh) {
    // The copies keep the inputs and the canary-filled outputs, so the fresh instance starts from
    // the same contents.
    for (const GuardedBuffer& buffer : buffers_) {
      before.emplace_back(buffer.size());
      std::memcpy(before.back().data(), buffer.data(), buffer.size());
    }
  }

  // The buffers were just replaced at new addresses, so every port is connected again before
  // running.
  connectAll(instance_, buffers_);
  int allocations = allocationsDuring([&] { plugin_.run(instance_, frames); });
  if (allocations > 0) throw CheckFailure("run allocated memory " + std::to_string(allocations) + " times");
  // checkOutputs indexes buffers_ by each port's buffer, so it runs only when none is negative.
  if (audioComplete()) checkOutputs(frames);
  if (compareWithFresh) checkAgainstFresh(std::move(before), frames);
}

void Lv2FuzzSession::checkOutputs(uint32_t frames) {
  for (const AudioPort& port : audio_) {
    if (!port.output) continue;
    // The output's symbol, its samples, whether it has a buffer of its own, and whether the
    // instance is unpoisoned are passed to the check.
    requireFitOutput(portTable[port.index].symbol, buffers_[static_cast<size_t>(port.buffer)].samples(), frames,
                     ownBuffer(port), !poisoned_);
  }
}

// The same block through a new instance made, connected and activated alike.
void Lv2FuzzSession::checkAgainstFresh(std::vector<GuardedBuffer> before, uint32_t frames) {
  // Made at the same rate and with the same features as instance_.
  LV2_Handle fresh = plugin_.instantiate(&plugin_, sampleRate_, "", features_.data());
  if (fresh == nullptr) throw CheckFailure("a second instance at the same rate was refused");
  // Control and time ports point at the same values and sequences as instance_; only the audio
  // buffers are the copies.
  connectAll(fresh, before);
  // activate is optional in an LV2 descriptor, so it is called only when present.
  if (plugin_.activate != nullptr) plugin_.activate(fresh);
  plugin_.run(fresh, frames);
  // The fresh instance is gone before comparing; its outputs live on in before.
  plugin_.cleanup(fresh);
  for (const AudioPort& port : audio_) {
    if (!port.output) continue;
    auto buffer = static_cast<size_t>(port.buffer);
    requireSameAsFresh(portTable[port.index].symbol, buffers_[buffer].samples(), before[buffer].samples(), frames);
  }
}
