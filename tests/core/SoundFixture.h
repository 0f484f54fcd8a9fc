#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "effect/PluginEffect.h"
#include "plugin/HostTimeInfo.h"

// The effect class itself, with the host's time answer in the test's hands.
class EffectUnderTest : public PluginEffect {
 public:
  EffectUnderTest() : PluginEffect(nullptr) {}

  HostTimeInfo* hostTimeInfo(int32_t request) override {
    ++timeRequests;
    lastTimeRequest = request;
    return timeInfo;
  }

  void setParams(const float (&values)[ParamCount]) {
    for (int32_t i = 0; i < ParamCount; ++i) setParamValue(i, values[i]);
  }

  float phase(int32_t channel) const { return processor().lfo().phase(channel); }

  HostTimeInfo* timeInfo = nullptr;
  int32_t timeRequests = 0;
  int32_t lastTimeRequest = 0;
};

// Heap-allocated: the delay lines make the effect too large for a comfortable stack frame.
inline std::unique_ptr<EffectUnderTest> makeEffect(const float (&values)[ParamCount]) {
  auto effect = std::make_unique<EffectUnderTest>();
  effect->setParams(values);
  return effect;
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

// A time record with the given flags; the other fields stay zero.
inline HostTimeInfo timeInfoAt(double positionQuarters, double tempoBpm, int32_t flags) {
  HostTimeInfo info{};
  info.positionQuarters = positionQuarters;
  info.tempoBpm = tempoBpm;
  info.timeFlags = flags;
  return info;
}

constexpr int32_t tempoAndPosition = TIME_TEMPO_VALID | TIME_POSITION_VALID;

// Feedback, Sharpness, Tone, Sync, Speed, Output, Mix, Enable Speed, Mono/Stereo.
// A fixed filter at 3000 Hz, no feedback, only the wet signal, delay 80 samples.
constexpr float steadyWet[ParamCount] = {0.0f, 0.5f, 0.75f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f};

// The Speed value that selects a note of the table.
inline float speedForNote(int32_t note) { return static_cast<float>(note) / 17.0f; }

// The frequency coefficient the filter should have for a centre frequency, from its definition.
inline float expectedTuning(double centreHz, double sampleRate) {
  return static_cast<float>(2.0 * std::sin((centreHz + 500.0) * 3.141592653589793 / sampleRate));
}
