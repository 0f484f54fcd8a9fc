#pragma once
#include <atomic>
#include <cstdint>

#include "core/EffectState.h"
#include "core/Processor.h"
#include "core/TransportFollower.h"

// The process callback's work, apart from JACK itself so it runs the same in a test: a cycle reads
// the state's values once, follows the transport's position when there is one and processes. It
// allocates nothing, takes no lock and never waits; the UI reaches it only through the state.
class JackProcessing {
 public:
  JackProcessing(EffectState& state, float sampleRate);

  // From any thread: the next cycle runs at this rate, with the processor and the transport
  // restarted there, in the process thread itself, so they never change under a running cycle.
  void changeSampleRate(float sampleRate) { wantedRate_.store(sampleRate, std::memory_order_release); }

  // One cycle; `position` is what the transport said at its start, null for nothing to follow.
  void process(const float* const* inputs, float* const* outputs, int32_t frames, const PositionMessage* position);

  const Processor& processor() const { return processor_; }

 private:
  void followRate();

  EffectState& state_;
  Processor processor_;
  TransportFollower transport_;
  float sampleRate_;
  std::atomic<float> wantedRate_;
};
