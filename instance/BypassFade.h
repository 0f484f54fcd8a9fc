#pragma once
#include <cstdint>

// The way between the effect's sound and the plain input when a host switches the effect off (an
// LV2 host's lv2:enabled 0) and on again: a linear crossfade over a fixed number of frames, moved on frame by
// frame across blocks, turning back from where it stands when the host changes its mind midway.
// Linear (gains summing to 1) rather than equal-power, because the effect's output carries much of
// its input (the dry share of Mix, the filters' pass band): for such correlated signals equal gains
// keep the level, where equal power would bulge by up to 3 dB halfway.
//
// While fully on, the effect runs over whole stretches exactly as without a bypass. Fading out, it
// runs over the fading frames only and the rest is the input; once the fade reaches the input the
// owner resets the effect, so that switching on again starts it from silence, as a fresh instance.
// Nothing here allocates: the input of the fading frames is kept in the object itself.
class BypassFade {
 public:
  explicit BypassFade(float sampleRate) : length_(lengthAt(sampleRate)), position_(length_) {}

  // Ten milliseconds at the sample rate, at least a frame and at most `longestFade` frames (rates
  // above 768 kHz fade faster).
  static uint32_t lengthAt(float sampleRate);

  // Where the host's port points, read once per block; the first call after construction or
  // restart() goes there at once, without a fade.
  void aim(bool enabled);
  // The next aim() jumps rather than fades: the host (re)started processing.
  void restart() { settled_ = false; }
  // The fade's length at a new rate; the next aim() jumps, as after restart().
  void changeSampleRate(float sampleRate);
  // Fully on and heading nowhere else: run() is the effect alone.
  bool settledOn() const { return enabled_ && position_ == length_; }

  // What a stretch through the fade did.
  struct Result {
    // The frames the effect ran over, from the stretch's start.
    uint32_t processed;
    // The fade reached the plain input within this stretch.
    bool reachedInput;
  };
  // `frames` frames from the inputs into the outputs, which may be the same buffers. `effect(n)`
  // runs the effect over the first n frames, from the inputs into the outputs.
  template <typename Effect>
  Result run(const float* const (&inputs)[2], float* const (&outputs)[2], uint32_t frames, Effect&& effect);

  static constexpr uint32_t longestFade = 7680;

 private:
  // Frames until the fade reaches where it heads: 0 once it is there.
  uint32_t remaining() const { return enabled_ ? length_ - position_ : position_; }
  void keepInput(const float* const (&inputs)[2], uint32_t frames);
  // Mixes the kept input into the effect's output over the first frames, moving the fade on.
  void mix(float* const (&outputs)[2], uint32_t frames);
  // Frames [from, to) of the inputs into the outputs, both samples of a frame read before either is
  // written, so crossed buffers (left out on right in) pass too.
  static void passThrough(const float* const (&inputs)[2], float* const (&outputs)[2], uint32_t from, uint32_t to);

  uint32_t length_;
  // Frames into the fade from the input (0) to the effect (length_).
  uint32_t position_;
  bool enabled_ = true;
  bool settled_ = false;
  float kept_[2][longestFade];
};

template <typename Effect>
BypassFade::Result BypassFade::run(const float* const (&inputs)[2], float* const (&outputs)[2], uint32_t frames,
                                   Effect&& effect) {
  uint32_t fading = remaining() < frames ? remaining() : frames;
  if (fading == 0 && enabled_) {
    effect(frames);
    return {frames, false};
  }
  if (fading == 0) {
    passThrough(inputs, outputs, 0, frames);
    return {0, false};
  }
  keepInput(inputs, fading);
  uint32_t processed = enabled_ ? frames : fading;
  effect(processed);
  mix(outputs, fading);
  passThrough(inputs, outputs, processed, frames);
  return {processed, position_ == 0};
}
