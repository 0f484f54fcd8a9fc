#pragma once

// The swept band-pass: a Chamberlin state-variable filter, one channel, tuned once per block.
class StateVariableFilter {
 public:
  void reset() { tuning_ = low_ = band_ = 0.0f; }
  // 2·sin(π·fc/fs), computed by the caller for the block's centre frequency.
  void tune(float tuning) { tuning_ = tuning; }
  float tuning() const { return tuning_; }
  float low() const { return low_; }
  float band() const { return band_; }

  // One sample in, the band-pass output out.
  float process(float x) {
    low_ += tuning_ * band_;
    float high = x - low_ - damping * band_;
    band_ += tuning_ * high;
    return band_;
  }

 private:
  // 1/Q: a resonance of 3.5.
  static constexpr float damping = 0.2857143f;

  float tuning_ = 0.0f;
  float low_ = 0.0f;
  float band_ = 0.0f;
};
