// A module whose adding entry overwrites what the host's outputs held: validate must refuse it.
#include "TestModuleEntry.h"
#include "effect/PluginEffect.h"

namespace {

class AddingOverwritesEffect : public PluginEffect {
 public:
  using PluginEffect::PluginEffect;

  void processAdding(float** inputs, float** outputs, int32_t frames) override {
    processOverwriting(inputs, outputs, frames);
  }
};

}  // namespace

extern "C" EffectRecord* createTestEffectRecord(HostCallback callback) {
  return createRecordOf<AddingOverwritesEffect>(callback);
}
