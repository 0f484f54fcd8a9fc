/*
 * Owns zero-filled sample channels and hands the process entries arrays of pointers into them,
 * starting at a chosen frame.
 */
#include "hosting/ChannelBuffers.h"

#include <algorithm>

ChannelBuffers::ChannelBuffers(int channels, int64_t frames)
    : samples_(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames), 0.0f)),
      pointers_(static_cast<size_t>(channels)),
      frames_(frames) {}

float** ChannelBuffers::at(int64_t frame) {
  // The one pointer array is reused, so each call overwrites what an earlier call returned.
  for (size_t c = 0; c < samples_.size(); ++c) pointers_[c] = samples_[c].data() + frame;
  return pointers_.data();
}

void ChannelBuffers::fill(float value) {
  for (auto& channel : samples_) std::fill(channel.begin(), channel.end(), value);
}

void processReplacing(HostedEffect& effect, ChannelBuffers& inputs, ChannelBuffers& outputs, int64_t offset,
                      int32_t frames) {
  if (effect.record()->flags & EFFECT_FLAG_OVERWRITING) {
    effect.processOverwriting(inputs.at(offset), outputs.at(offset), frames);
    return;
  }
  // Zeroing the block's range first makes adding onto the outputs the same as replacing them.
  for (int c = 0; c < outputs.channels(); ++c) std::fill_n(outputs.channel(c) + offset, frames, 0.0f);
  effect.processAdding(inputs.at(offset), outputs.at(offset), frames);
}
