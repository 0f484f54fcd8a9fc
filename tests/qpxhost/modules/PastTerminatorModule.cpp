// A module that pads its parameter names with zeros to a fixed width, writing past the terminator
// into bytes the host never offered: validate must refuse it.
#include <cstring>

#include "TestModuleEntry.h"
#include "effect/PluginEffect.h"
#include "plugin/HostText.h"

namespace {

class PastTerminatorEffect : public PluginEffect {
 public:
  using PluginEffect::PluginEffect;

  static constexpr size_t paddedWidth = 16;

  void writeParamName(int32_t index, char* text) override {
    char name[hostTextCapacity] = {};
    PluginEffect::writeParamName(index, name);
    if (text != nullptr) memcpy(text, name, paddedWidth);
  }
};

}  // namespace

extern "C" EffectRecord* createTestEffectRecord(HostCallback callback) {
  return createRecordOf<PastTerminatorEffect>(callback);
}
