#pragma once
#include <cstdint>
#include <vector>

#include "hosting/HostedEffect.h"

// Separate channels of samples, as the process entries take them.
class ChannelBuffers {
 public:
  ChannelBuffers(int channels, int64_t frames);

  int channels() const { return static_cast<int>(samples_.size()); }
  int64_t frames() const { return frames_; }
  float* channel(int index) { return samples_[static_cast<size_t>(index)].data(); }
  // The channel pointers shifted to a frame, for processing part of the buffer.
  float** at(int64_t frame);
  void fill(float value);

 private:
  std::vector<std::vector<float>> samples_;
  std::vector<float*> pointers_;
  int64_t frames_;
};

// Replaces the outputs with the effect's result: through the overwriting entry when the effect
// offers one, else by adding onto zeroed outputs.
void processReplacing(HostedEffect& effect, ChannelBuffers& inputs, ChannelBuffers& outputs, int64_t offset,
                      int32_t frames);
