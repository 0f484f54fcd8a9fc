#pragma once
#include <cstdint>
#include <optional>

#include "core/EffectState.h"
#include "core/Processor.h"
#include "core/TransportFollower.h"
#include "core/TypedControls.h"
#include "instance/BypassFade.h"

// One running effect, whatever host runs it: the state every front end edits, the processor, the
// host's transport as the LFO follows it and the bypass fade. A front end keeps only its host's
// plumbing: it hands over the host's values, position messages and buffers.
//
// A block reads the state's values once (readValues), then runs in one or more stretches (process),
// a stretch starting where the last position message put the transport. While the fade has
// bypassed the processor the transport is still followed, so switching on again in time with the
// host finds the tempo's phase. Nothing here allocates, locks or waits.
class EffectInstance {
 public:
  explicit EffectInstance(float sampleRate);

  EffectState& state() { return state_; }
  const EffectState& state() const { return state_; }
  const Processor& processor() const { return processor_; }
  float sampleRate() const { return sampleRate_; }

  // The processing goes on at this rate; the transport is followed anew from the next message, and
  // the fade's next aim jumps.
  void changeSampleRate(float sampleRate);
  // Silence in the lines and filters, the LFO restarting: a Qpx host's resume.
  void reset() { processor_.reset(); }
  // Everything as in a fresh instance, the transport forgotten, the next aim of the fade taken at
  // once: an LV2 host's activation.
  void restart();

  // Where the host's on/off switch points, once a block; a host without one never calls it.
  void aimBypass(bool enabled) { bypass_.aim(enabled); }
  // Speed from two faces the host keeps (a host with typed controls), rather than the state's one
  // Speed: each stretch takes the face of its mode.
  void useSpeedFaces(const SpeedFaces& faces) { faces_ = faces; }

  // The state's values for the block to come, read once. Returns whether the block follows the
  // host's tempo, so that a host that must be asked where it stands is asked only then.
  bool readValues();
  void receive(const PositionMessage& message) { transport_.receive(message); }
  // Frames with the values last read, at the transport where it stands. The outputs may be the
  // inputs; in OutputMode::Add the bypass must stay on (no host that adds has the switch).
  void process(const float* const* inputs, float* const* outputs, int32_t frames, OutputMode mode);

  // A whole block at one position: the state's values and the message the host sent at its start,
  // null for none.
  void processBlock(const float* const* inputs, float* const* outputs, int32_t frames, OutputMode mode,
                    const PositionMessage* position);

 private:
  EffectState state_;
  Processor processor_;
  TransportFollower transport_;
  BypassFade bypass_;
  std::optional<SpeedFaces> faces_;
  float sampleRate_;
  float values_[ParamCount] = {};
};
