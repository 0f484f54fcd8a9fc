// Dravenhol's parameters and programs with processing that shows what the host delivered, so the
// tool's tests can see settings and transport in the rendered file:
//   Sync off: each output is its input times Output Level;
//   Sync on:  output 0 holds the transport position, output 1 the tempo (0 when the record is null
//             or lacks the validity bits), negated on blocks flagged as changed.
#include "TestModuleEntry.h"
#include "effect/PluginEffect.h"

namespace {

class ProbeEffect : public PluginEffect {
 public:
  using PluginEffect::PluginEffect;

  void processAdding(float** inputs, float** outputs, int32_t frames) override { probe(inputs, outputs, frames, true); }
  void processOverwriting(float** inputs, float** outputs, int32_t frames) override {
    probe(inputs, outputs, frames, false);
  }

 private:
  void probe(float** inputs, float** outputs, int32_t frames, bool adding) {
    float first = 0.0f, second = 0.0f;
    bool synced = isOn(paramValue(ParamSync));
    if (synced) transportValues(first, second);
    float level = paramValue(ParamOutputLevel);
    for (int32_t i = 0; i < frames; ++i) {
      float left = synced ? first : inputs[0][i] * level;
      float right = synced ? second : inputs[1][i] * level;
      outputs[0][i] = (adding ? outputs[0][i] : 0.0f) + left;
      outputs[1][i] = (adding ? outputs[1][i] : 0.0f) + right;
    }
  }

  void transportValues(float& position, float& tempo) {
    const HostTimeInfo* info = hostTimeInfo(TIME_POSITION_VALID | TIME_TEMPO_VALID);
    if (info == nullptr) return;
    position = static_cast<float>(info->positionQuarters);
    const int32_t valid = TIME_POSITION_VALID | TIME_TEMPO_VALID;
    if ((info->timeFlags & valid) == valid) tempo = static_cast<float>(info->tempoBpm);
    if (info->timeFlags & TIME_CHANGED) tempo = -tempo;
  }
};

}  // namespace

extern "C" EffectRecord* createTestEffectRecord(HostCallback callback) { return createRecordOf<ProbeEffect>(callback); }
