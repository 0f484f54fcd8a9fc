#pragma once
#include <sndfile.h>

#include <cstdint>
#include <string>

// An audio file libsndfile can read, opened for reading frames in order.
class AudioReader {
 public:
  explicit AudioReader(const std::string& path);
  ~AudioReader();
  AudioReader(const AudioReader&) = delete;
  AudioReader& operator=(const AudioReader&) = delete;

  int channels() const { return info_.channels; }
  int sampleRate() const { return info_.samplerate; }
  int64_t frames() const { return info_.frames; }
  int format() const { return info_.format; }

  // Reads up to `frames` interleaved frames; returns how many it read, 0 at the end.
  int64_t read(float* interleaved, int64_t frames);

 private:
  std::string path_;
  SF_INFO info_{};
  SNDFILE* file_ = nullptr;
};

// An audio file written under a temporary name in the target's folder, so that the target is only
// replaced, in one rename, once everything was written; abandoned files leave no trace.
class PendingAudioFile {
 public:
  PendingAudioFile(const std::string& path, int format, int channels, int sampleRate);
  ~PendingAudioFile();
  PendingAudioFile(const PendingAudioFile&) = delete;
  PendingAudioFile& operator=(const PendingAudioFile&) = delete;

  void write(const float* interleaved, int64_t frames);
  // Closes the file and moves it to its final name.
  void commit();

 private:
  void discard();

  std::string path_;
  std::string temporaryPath_;
  SNDFILE* file_ = nullptr;
};
