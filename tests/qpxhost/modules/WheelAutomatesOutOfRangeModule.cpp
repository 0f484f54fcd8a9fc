// A module whose editor, at every wheel turn the host passes on, automates parameter 0 with a value
// outside 0..1: only the editor fuzz turns the wheel, and it must catch the value.
#include "TestModuleEntry.h"
#include "effect/PluginEffect.h"
#include "plugin/Opcodes.h"

namespace {

constexpr float outOfRange = 1.5f;

class WheelAutomatesOutOfRangeEffect : public PluginEffect {
 public:
  using PluginEffect::PluginEffect;

  intptr_t dispatch(int32_t opcode, int32_t index, int32_t value, void* ptr, float opt) override {
    intptr_t answer = PluginEffect::dispatch(opcode, index, value, ptr, opt);
    if (opcode == OP_VENDOR_EXTENSION) callHost(HOST_AUTOMATE, 0, 0, nullptr, outOfRange);
    return answer;
  }
};

}  // namespace

extern "C" EffectRecord* createTestEffectRecord(HostCallback callback) {
  return createRecordOf<WheelAutomatesOutOfRangeEffect>(callback);
}
