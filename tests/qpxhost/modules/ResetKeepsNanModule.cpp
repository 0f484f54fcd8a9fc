// A module whose reset leaves its sound as it was, so NaN from the input survives it: validate
// must refuse it.
#include "TestModuleEntry.h"
#include "effect/PluginEffect.h"

namespace {

class ResetKeepsNanEffect : public PluginEffect {
 public:
  using PluginEffect::PluginEffect;

  void onActivate() override {}
};

}  // namespace

extern "C" EffectRecord* createTestEffectRecord(HostCallback callback) {
  return createRecordOf<ResetKeepsNanEffect>(callback);
}
