/*
 * Checks each block of rendered samples in place before it is written: it stops at the first value
 * that is not finite, tracks the largest magnitude, and, for formats with a fixed range, clips and
 * counts every sample beyond full scale.
 */
#include "OutputLevels.h"

#include <cmath>
#include <cstdio>

#include "commandline/ToolError.h"

void OutputLevels::pass(float* interleaved, int64_t frames, int channels, int64_t firstFrame) {
  // Sample i lies at frame i / channels and channel i % channels; with 2 channels, i = 5 is
  // channel 1 of frame firstFrame + 2.
  for (int64_t i = 0; i < frames * channels; ++i) {
    float& sample = interleaved[i];
    if (!std::isfinite(sample)) {
      char value[16];
      snprintf(value, sizeof value, "%g", static_cast<double>(sample));
      throw ToolError(std::string("the effect's output is ") + value + " at frame " +
                      std::to_string(firstFrame + i / channels) + ", channel " + std::to_string(i % channels) +
                      "; " + outputPath_ + " was left as it was");
    }
    float magnitude = std::fabs(sample);
    // The peak is taken before clipping, so it shows how far the effect went beyond full scale.
    if (magnitude > peak_) peak_ = magnitude;
    if (!clips_ || magnitude <= 1.0f) continue;
    // copysign keeps the sign: -1.3 becomes -1.0 and 1.3 becomes 1.0.
    sample = std::copysign(1.0f, sample);
    ++clipped_;
  }
}

std::string describePeak(float peak) {
  // Returned early because log10(0) is minus infinity.
  if (peak == 0.0f) return "silence";
  char text[48];
  // 0.25 gives 20 × log10(0.25) ≈ -12.04, shown as "0.250 (-12.0 dBFS)"; a peak of 2.0 shows as
  // +6.0 dBFS.
  snprintf(text, sizeof text, "%.3f (%+.1f dBFS)", static_cast<double>(peak), 20.0 * std::log10(peak));
  return text;
}
