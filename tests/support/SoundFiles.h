/*
 * A Sound keeps interleaved float samples together with the channel count, rate and libsndfile
 * format used to write them; makeSound builds one frame by frame.
 */
#pragma once
#include <sndfile.h>

#include <string>
#include <vector>

struct Sound {
  int channels;
  int rate;
  int format;
  std::vector<float> samples;  // interleaved

  int64_t frames() const { return static_cast<int64_t>(samples.size()) / channels; }
  // With 2 channels, frame 3 channel 1 is sample 7.
  float at(int64_t frame, int channel) const { return samples[static_cast<size_t>(frame * channels + channel)]; }
};

// A sound of the given length, each sample made by sample(frame, channel).
template <class Generator>
Sound makeSound(int channels, int rate, int64_t frames, Generator sample, int format = SF_FORMAT_WAV | SF_FORMAT_FLOAT) {
  Sound sound{channels, rate, format, {}};
  for (int64_t i = 0; i < frames; ++i) {
    // Frame-major order gives the interleaving that at expects.
    for (int c = 0; c < channels; ++c) sound.samples.push_back(sample(i, c));
  }
  return sound;
}

void writeSound(const std::string& path, const Sound& sound);
Sound readSound(const std::string& path);
