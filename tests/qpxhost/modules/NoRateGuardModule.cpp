// A module that takes any sample rate a host sends, 0 and NaN included: validate must refuse it.
#include "TestModuleEntry.h"
#include "effect/PluginEffect.h"

namespace {

class NoRateGuardEffect : public PluginEffect {
 public:
  using PluginEffect::PluginEffect;

  void changeSampleRate(float rate) override { keepSampleRate(rate); }
};

}  // namespace

extern "C" EffectRecord* createTestEffectRecord(HostCallback callback) {
  return createRecordOf<NoRateGuardEffect>(callback);
}
