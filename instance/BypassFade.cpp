/*
 * Carries out the fade's steps: lengthAt sizes it from the rate, aim sets its direction or jumps
 * to an end, keepInput saves the input the effect may overwrite, and mix blends it back in.
 */
#include "instance/BypassFade.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double fadeSeconds = 0.01;

}  // namespace

uint32_t BypassFade::lengthAt(float sampleRate) {
  // At 48 kHz this gives 480 frames, and at 1 MHz the 10000 frames are clamped to 7680; the floor
  // of 1 keeps mix from dividing by zero.
  double frames = std::round(sampleRate * fadeSeconds);
  return static_cast<uint32_t>(std::clamp(frames, 1.0, static_cast<double>(longestFade)));
}

void BypassFade::changeSampleRate(float sampleRate) {
  length_ = lengthAt(sampleRate);
  position_ = length_;
  restart();
}

void BypassFade::aim(bool enabled) {
  enabled_ = enabled;
  if (settled_) return;
  // An unsettled fade jumps straight to its end, while a settled one only turns, so mix moves on
  // from where it stands.
  position_ = enabled ? length_ : 0;
  settled_ = true;
}

void BypassFade::keepInput(const float* const (&inputs)[2], uint32_t frames) {
  for (int channel = 0; channel < 2; ++channel) std::copy(inputs[channel], inputs[channel] + frames, kept_[channel]);
}

void BypassFade::mix(float* const (&outputs)[2], uint32_t frames) {
  for (uint32_t i = 0; i < frames; ++i) {
    // The step comes before the gain, so a fade out from 480 gives the first frame 479/480 and the
    // last 0.
    position_ = enabled_ ? position_ + 1 : position_ - 1;
    // Divided rather than stepped, so the ends are exactly 0 and 1.
    float gain = static_cast<float>(position_) / static_cast<float>(length_);
    for (int channel = 0; channel < 2; ++channel) {
      outputs[channel][i] = outputs[channel][i] * gain + kept_[channel][i] * (1.0f - gain);
    }
  }
}

void BypassFade::passThrough(const float* const (&inputs)[2], float* const (&outputs)[2], uint32_t from, uint32_t to) {
  for (uint32_t i = from; i < to; ++i) {
    float left = inputs[0][i];
    float right = inputs[1][i];
    outputs[0][i] = left;
    outputs[1][i] = right;
  }
}
