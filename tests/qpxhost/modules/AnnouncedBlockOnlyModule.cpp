// A module that processes at most the block size the host announced, leaving any later frames of
// a longer block as they were: validate must refuse it.
#include <algorithm>

#include "TestModuleEntry.h"
#include "effect/PluginEffect.h"

namespace {

class AnnouncedBlockOnlyEffect : public PluginEffect {
 public:
  using PluginEffect::PluginEffect;

  void processAdding(float** inputs, float** outputs, int32_t frames) override {
    PluginEffect::processAdding(inputs, outputs, std::min(frames, blockSize()));
  }
  void processOverwriting(float** inputs, float** outputs, int32_t frames) override {
    PluginEffect::processOverwriting(inputs, outputs, std::min(frames, blockSize()));
  }
};

}  // namespace

extern "C" EffectRecord* createTestEffectRecord(HostCallback callback) {
  return createRecordOf<AnnouncedBlockOnlyEffect>(callback);
}
