// A module whose editor idle never returns once the host has passed it a wheel turn: only the editor
// fuzz turns the wheel, and it must report the hang with its seed and step instead of hanging itself.
#include <atomic>

#include "TestModuleEntry.h"
#include "effect/PluginEffect.h"
#include "plugin/Opcodes.h"

namespace {

class StuckAfterWheelEffect : public PluginEffect {
 public:
  using PluginEffect::PluginEffect;

  intptr_t dispatch(int32_t opcode, int32_t index, int32_t value, void* ptr, float opt) override {
    if (opcode == OP_VENDOR_EXTENSION) wheelTurned_ = true;
    while (opcode == OP_EDITOR_IDLE && wheelTurned_.load()) {
    }
    return PluginEffect::dispatch(opcode, index, value, ptr, opt);
  }

 private:
  std::atomic<bool> wheelTurned_{false};
};

}  // namespace

extern "C" EffectRecord* createTestEffectRecord(HostCallback callback) {
  return createRecordOf<StuckAfterWheelEffect>(callback);
}
