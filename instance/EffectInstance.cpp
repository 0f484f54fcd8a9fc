/*
 * Ties the state, processor, transport follower and bypass fade together. A block reads the
 * values, takes any position message, runs the processor straight on the host's buffers or through
 * the fade, and then tells the follower how many frames played.
 */
#include "instance/EffectInstance.h"

EffectInstance::EffectInstance(float sampleRate)
    : transport_(sampleRate), bypass_(sampleRate), sampleRate_(sampleRate) {}

void EffectInstance::changeSampleRate(float sampleRate) {
  sampleRate_ = sampleRate;
  transport_ = TransportFollower(sampleRate);
  bypass_.changeSampleRate(sampleRate);
}

// Nothing heard or followed before survives: a restarted instance is a fresh one.
void EffectInstance::restart() {
  processor_.restart();
  transport_ = TransportFollower(sampleRate_);
  bypass_.restart();
}

bool EffectInstance::readValues() {
  state_.readValues(values_);
  return Processor::followsTempo(values_);
}

void EffectInstance::process(const float* const* inputs, float* const* outputs, int32_t frames, OutputMode mode) {
  const Transport* transport = transport_.transport();
  // Tempo is followed only when the values ask for it and the follower has a transport; otherwise
  // the processor is handed null.
  bool synchronised = Processor::followsTempo(values_) && transport != nullptr;
  if (faces_) values_[ParamSpeed] = faces_->speed(synchronised);
  const Transport* followed = synchronised ? transport : nullptr;
  bool processed = true;
  if (bypass_.settledOn()) {
    processor_.process(inputs, outputs, frames, values_, sampleRate_, followed, mode);
  } else if (frames > 0) {
    // These are local two-element arrays, because run takes its buffers as references to arrays of
    // two.
    const float* in[2] = {inputs[0], inputs[1]};
    float* out[2] = {outputs[0], outputs[1]};
    BypassFade::Result result = bypass_.run(in, out, static_cast<uint32_t>(frames), [&](uint32_t count) {
      processor_.process(in, out, static_cast<int32_t>(count), values_, sampleRate_, followed, mode);
    });
    // Bypassed, the processor waits as a fresh one, so switching it on again sounds as a new
    // instance would from there.
    if (result.reachedInput) processor_.restart();
    // This is zero when the fade stayed fully bypassed, so the follower is told the processor did
    // not follow these frames.
    processed = result.processed > 0;
  }
  transport_.played(frames, synchronised && processed);
}

void EffectInstance::processBlock(const float* const* inputs, float* const* outputs, int32_t frames, OutputMode mode,
                                  const PositionMessage* position) {
  // The tempo answer is not needed here, because the block brings its position message with it.
  readValues();
  if (position != nullptr) receive(*position);
  process(inputs, outputs, frames, mode);
}
