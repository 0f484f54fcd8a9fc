/*
 * Runs the effect for one JACK cycle, first taking up any sample rate that another thread stored,
 * so the rate change and the restart happen on the process thread between blocks.
 */
#include "jack/JackProcessing.h"

JackProcessing::JackProcessing(EffectInstance& instance, float sampleRate) : instance_(instance), wantedRate_(sampleRate) {
  followRate();
}

void JackProcessing::followRate() {
  float wanted = wantedRate_.load(std::memory_order_acquire);
  // Equal rates return at once, so a cycle with no new request costs one atomic load and a
  // compare.
  if (wanted == instance_.sampleRate()) return;
  instance_.changeSampleRate(wanted);
  instance_.restart();
}

void JackProcessing::process(const float* const* inputs, float* const* outputs, int32_t frames,
                             const PositionMessage* position) {
  followRate();
  instance_.processBlock(inputs, outputs, frames, OutputMode::Replace, position);
}
