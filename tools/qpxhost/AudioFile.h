#pragma once
#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <string>

#include "PendingFile.h"
#include "commandline/ToolError.h"

// An audio file libsndfile can read, opened for reading frames in order. A WAV file that holds
// fewer frames than its header declares is refused as cut short, at the start or, read through a
// pipe, where its audio ends.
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
  ToolError cutShortError(int64_t framesHeld) const;

  std::string path_;
  SF_INFO info_{};
  SNDFILE* file_ = nullptr;
  // -1 when the header declares no length to hold the file to.
  int64_t declaredFrames_ = -1;
  int64_t framesRead_ = 0;
};

// An audio file written as a PendingFile: OUT changes only, and all at once, when the render
// succeeded.
class PendingAudioFile {
 public:
  PendingAudioFile(const std::string& path, int format, int channels, int sampleRate);
  ~PendingAudioFile();
  PendingAudioFile(const PendingAudioFile&) = delete;
  PendingAudioFile& operator=(const PendingAudioFile&) = delete;

  void write(const float* interleaved, int64_t frames);
  // Closes the file and puts it in OUT's place.
  void commit();

 private:
  std::string path_;
  PendingFile pending_;
  SNDFILE* file_ = nullptr;
};
