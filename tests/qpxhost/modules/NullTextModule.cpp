// A module that writes parameter names through whatever pointer the host passed, null included:
// validate must refuse it, and survive it.
#include <cstring>

#include "TestModuleEntry.h"
#include "effect/PluginEffect.h"
#include "plugin/HostText.h"

namespace {

class NullTextEffect : public PluginEffect {
 public:
  using PluginEffect::PluginEffect;

  void writeParamName(int32_t index, char* text) override {
    char name[hostTextCapacity] = {};
    PluginEffect::writeParamName(index, name);
    // Through a volatile pointer, so the compiler keeps the write it may assume cannot be null.
    char* volatile target = text;
    memcpy(target, name, strlen(name) + 1);
  }
};

}  // namespace

extern "C" EffectRecord* createTestEffectRecord(HostCallback callback) {
  return createRecordOf<NullTextEffect>(callback);
}
