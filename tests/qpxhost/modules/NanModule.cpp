// A module whose processing writes NaN: validate must refuse it.
#include <limits>

#include "TestModuleEntry.h"
#include "effect/PluginEffect.h"

namespace {

// Both process forms fill outputs 0 and 1 with quiet NaN on every frame, whatever the inputs or
// parameters, so validate's finiteness check fails at frame 0.
class NanEffect : public PluginEffect {
 public:
  using PluginEffect::PluginEffect;

  void processAdding(float** inputs, float** outputs, int32_t frames) override { writeNan(inputs, outputs, frames); }
  void processOverwriting(float** inputs, float** outputs, int32_t frames) override {
    writeNan(inputs, outputs, frames);
  }

 private:
  // The inputs are left unnamed and unread; only the two outputs are written.
  void writeNan(float**, float** outputs, int32_t frames) {
    for (int k = 0; k < 2; ++k) {
      for (int32_t i = 0; i < frames; ++i) outputs[k][i] = std::numeric_limits<float>::quiet_NaN();
    }
  }
};

}  // namespace

extern "C" EffectRecord* createTestEffectRecord(HostCallback callback) { return createRecordOf<NanEffect>(callback); }
