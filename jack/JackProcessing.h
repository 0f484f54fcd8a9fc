#pragma once
#include <atomic>
#include <cstdint>

#include "core/TransportFollower.h"
#include "instance/EffectInstance.h"

// The process callback's work, apart from JACK itself so it runs the same in a test: a cycle runs
// the instance over the cycle's buffers with the transport's position when there is one. It
// allocates nothing, takes no lock and never waits; the UI reaches it only through the state.
class JackProcessing {
 public:
  // The instance runs at the server's rate from here on.
  JackProcessing(EffectInstance& instance, float sampleRate);

  // From any thread: the next cycle runs at this rate, with the processor and the transport
  // restarted there, in the process thread itself, so they never change under a running cycle.
  void changeSampleRate(float sampleRate) { wantedRate_.store(sampleRate, std::memory_order_release); }

  // One cycle; `position` is what the transport said at its start, null for nothing to follow.
  void process(const float* const* inputs, float* const* outputs, int32_t frames, const PositionMessage* position);

  const Processor& processor() const { return instance_.processor(); }

 private:
  void followRate();

  EffectInstance& instance_;
  std::atomic<float> wantedRate_;
};
