#pragma once
#include <cstdint>
#include <cstring>

// The feedback comb's delay, both channels side by side with one pair of positions: the echo of a
// channel is read before its new value is written. Tone sets the distance between the positions,
// 16 samples at Tone 1 to 272 at Tone 0.
class CombLine {
 public:
  static constexpr int32_t length = 2048;

  void reset() {
    std::memset(lines_, 0, sizeof lines_);
    write_ = startingDistance;
    read_ = 0;
    appliedTone_ = unapplied;
  }

  // A new length restarts reading at the line's start.
  void applyTone(float tone) {
    float t = 1.0f - tone;
    if (t == appliedTone_) return;
    appliedTone_ = t;
    read_ = 0;
    write_ = static_cast<uint32_t>(shortestDelay - static_cast<int32_t>(t * -toneSpan)) & mask;
  }

  float echo(int32_t channel) const { return lines_[channel][read_]; }

  // Masking keeps every access inside the lines whatever the positions hold.
  void feed(float left, float right) {
    lines_[0][write_] = left;
    lines_[1][write_] = right;
    read_ = (read_ + 1) & mask;
    write_ = (write_ + 1) & mask;
  }

  // The distance from the read to the write position: the delay in samples.
  int32_t delay() const { return static_cast<int32_t>((write_ - read_) & mask); }
  const float* line(int32_t channel) const { return lines_[channel]; }

 private:
  static constexpr uint32_t mask = length - 1;
  static_assert((length & mask) == 0, "positions wrap by masking");
  static constexpr int32_t shortestDelay = 16;
  static constexpr float toneSpan = 256.0f;
  static constexpr uint32_t startingDistance = 256;
  // No Tone has been applied since the reset.
  static constexpr float unapplied = -1.0f;

  float lines_[2][length];
  uint32_t write_ = startingDistance;
  uint32_t read_ = 0;
  float appliedTone_ = unapplied;
};
