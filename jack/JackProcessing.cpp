#include "jack/JackProcessing.h"

JackProcessing::JackProcessing(EffectState& state, float sampleRate)
    : state_(state), transport_(sampleRate), sampleRate_(sampleRate), wantedRate_(sampleRate) {}

void JackProcessing::followRate() {
  float wanted = wantedRate_.load(std::memory_order_acquire);
  if (wanted == sampleRate_) return;
  sampleRate_ = wanted;
  processor_.restart();
  transport_ = TransportFollower(wanted);
}

void JackProcessing::process(const float* const* inputs, float* const* outputs, int32_t frames,
                             const PositionMessage* position) {
  followRate();
  float values[ParamCount];
  state_.readValues(values);
  if (position != nullptr) transport_.receive(*position);
  const Transport* transport = Processor::followsTempo(values) ? transport_.transport() : nullptr;
  processor_.process(inputs, outputs, frames, values, sampleRate_, transport, OutputMode::Replace);
  transport_.played(frames, transport != nullptr);
}
