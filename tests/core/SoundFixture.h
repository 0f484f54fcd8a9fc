#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/EffectState.h"
#include "core/Parameters.h"
#include "core/Processor.h"
#include "core/Transport.h"

// One instance of the core's sound, held as every front end holds it: the stored values, the
// processor, the sample rate and the host's transport, which the test moves as a host would.
class SoundUnderTest {
 public:
  void setValue(int32_t index, float value) { state_.setFromHost(index, value); }
  void setValues(const float (&values)[ParamCount]) {
    for (int32_t i = 0; i < ParamCount; ++i) setValue(i, values[i]);
  }
  void selectProgram(int32_t program) { state_.selectProgram(program); }

  void replace(float** inputs, float** outputs, int32_t frames) { process(inputs, outputs, frames, OutputMode::Replace); }
  void add(float** inputs, float** outputs, int32_t frames) { process(inputs, outputs, frames, OutputMode::Add); }
  void reset() { processor_.reset(); }

  const Processor& processor() const { return processor_; }
  float phase(int32_t channel) const { return processor_.lfo().phase(channel); }

  float sampleRate = 44100.0f;
  // Where the host's transport is for the next block; null for a host that has none.
  const Transport* transport = nullptr;

 private:
  void process(float** inputs, float** outputs, int32_t frames, OutputMode mode) {
    float values[ParamCount];
    state_.readValues(values);
    processor_.process(inputs, outputs, frames, values, sampleRate, transport, mode);
  }

  EffectState state_;
  Processor processor_;
};

// Heap-allocated: the delay lines make the processor too large for a comfortable stack frame.
inline std::unique_ptr<SoundUnderTest> makeSound(const float (&values)[ParamCount]) {
  auto sound = std::make_unique<SoundUnderTest>();
  sound->setValues(values);
  return sound;
}

// Two channels of samples and the channel pointers a host would pass.
struct StereoBlock {
  explicit StereoBlock(int32_t frames, float fill = 0.0f) : left(frames, fill), right(frames, fill) {}
  float** channels() {
    pointers[0] = left.data();
    pointers[1] = right.data();
    return pointers;
  }
  int32_t frames() const { return static_cast<int32_t>(left.size()); }

  std::vector<float> left, right;
  float* pointers[2] = {nullptr, nullptr};
};

// A host playing on from `positionQuarters`, or one that has just jumped there.
enum class Move { PlaysOn, Jumped };
inline Transport transportAt(double positionQuarters, double tempoBpm, Move move) {
  return {tempoBpm, positionQuarters, move == Move::Jumped};
}

// Feedback, Sharpness, Tone, Sync, Speed, Output, Mix, Enable Speed, Mono/Stereo.
// A fixed filter at 3000 Hz, no feedback, only the wet signal, delay 80 samples.
constexpr float steadyWet[ParamCount] = {0.0f, 0.5f, 0.75f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f};

// The frequency coefficient the filter should have for a centre frequency, from its definition.
inline float expectedTuning(double centreHz, double sampleRate) {
  return static_cast<float>(2.0 * std::sin((centreHz + 500.0) * 3.141592653589793 / sampleRate));
}
