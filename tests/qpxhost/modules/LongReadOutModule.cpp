// A module whose Feedback read-out is longer than a host's buffer for it: validate must refuse it.
#include <cstdio>

#include "TestModuleEntry.h"
#include "effect/PluginEffect.h"

namespace {

class LongReadOutEffect : public PluginEffect {
 public:
  using PluginEffect::PluginEffect;

  void writeParamValueText(int32_t index, char* text) override {
    if (index != ParamFeedback || text == nullptr) return PluginEffect::writeParamValueText(index, text);
    snprintf(text, 32, "%d percent feedback", static_cast<int>(paramValue(index) * 100.0f));
  }
};

}  // namespace

extern "C" EffectRecord* createTestEffectRecord(HostCallback callback) {
  return createRecordOf<LongReadOutEffect>(callback);
}
