#pragma once
#include <cstdint>
#include <string>

// Watches rendered samples on their way to the file: refuses any that is not finite, keeps the
// peak, and clips at full scale what the format cannot hold beyond it, where libsndfile would wrap
// 16-bit samples around to the other sign and FLAC would refuse the block.
class OutputLevels {
 public:
  OutputLevels(bool clipsAtFullScale, const std::string& outputPath)
      : clips_(clipsAtFullScale), outputPath_(outputPath) {}

  // `frames` interleaved frames of `channels` samples, the first of them frame `firstFrame` of the
  // output. Throws ToolError at the first sample that is not finite: such a render is no use.
  void pass(float* interleaved, int64_t frames, int channels, int64_t firstFrame);

  float peak() const { return peak_; }
  int64_t clipped() const { return clipped_; }

 private:
  bool clips_;
  std::string outputPath_;
  float peak_ = 0.0f;
  int64_t clipped_ = 0;
};

// "0.5 (-6.0 dBFS)", or "silence".
std::string describePeak(float peak);
