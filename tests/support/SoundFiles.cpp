/*
 * Writes and reads interleaved float sounds with libsndfile, throwing when a file cannot be
 * opened.
 */
#include "SoundFiles.h"

#include <stdexcept>

void writeSound(const std::string& path, const Sound& sound) {
  SF_INFO info{};
  info.channels = sound.channels;
  info.samplerate = sound.rate;
  info.format = sound.format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  // sf_strerror(nullptr) reports why the last open failed.
  if (file == nullptr) throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
  sf_writef_float(file, sound.samples.data(), sound.frames());
  sf_close(file);
}

Sound readSound(const std::string& path) {
  // The zeroed info is filled by sf_open with channels, rate, format and length.
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) throw std::runtime_error("cannot read " + path + ": " + sf_strerror(nullptr));
  // The buffer holds frames times channels floats: 100 stereo frames need 200.
  Sound sound{info.channels, info.samplerate, info.format, std::vector<float>(static_cast<size_t>(info.frames * info.channels))};
  sf_readf_float(file, sound.samples.data(), info.frames);
  sf_close(file);
  return sound;
}
