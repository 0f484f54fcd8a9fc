// A module whose reset leaves the filters as they were, so NaN from the input survives it: validate
// must refuse it.
#include "TestModuleEntry.h"
#include "effect/PluginEffect.h"

namespace {

class ResetKeepsNanEffect : public PluginEffect {
 public:
  using PluginEffect::PluginEffect;

  void onActivate() override {
    float low[2] = {lowState[0], lowState[1]};
    float band[2] = {bandState[0], bandState[1]};
    PluginEffect::onActivate();
    for (int k = 0; k < 2; ++k) {
      lowState[k] = low[k];
      bandState[k] = band[k];
    }
  }
};

}  // namespace

extern "C" EffectRecord* createTestEffectRecord(HostCallback callback) {
  return createRecordOf<ResetKeepsNanEffect>(callback);
}
