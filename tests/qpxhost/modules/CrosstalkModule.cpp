// A module that computes its right channel from the left input: validate must refuse it.
#include "TestModuleEntry.h"
#include "effect/PluginEffect.h"

namespace {

class CrosstalkEffect : public PluginEffect {
 public:
  using PluginEffect::PluginEffect;

  void processAdding(float** inputs, float** outputs, int32_t frames) override {
    float* leftTwice[2] = {inputs[0], inputs[0]};
    PluginEffect::processAdding(leftTwice, outputs, frames);
  }
  void processOverwriting(float** inputs, float** outputs, int32_t frames) override {
    float* leftTwice[2] = {inputs[0], inputs[0]};
    PluginEffect::processOverwriting(leftTwice, outputs, frames);
  }
};

}  // namespace

extern "C" EffectRecord* createTestEffectRecord(HostCallback callback) {
  return createRecordOf<CrosstalkEffect>(callback);
}
