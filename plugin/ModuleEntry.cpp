// The module's only export. Its C name is `main`, which C++ reserves for programs, so the function
// carries another name in the source and the exported symbol is set by hand (with the platform's
// underscore prefix, where there is one).
#include "plugin/ModuleEntry.h"

#include "plugin/EffectBase.h"
#include "plugin/EffectRecord.h"

#define DRAVENHOL_STRINGIFY_INNER(x) #x
#define DRAVENHOL_STRINGIFY(x) DRAVENHOL_STRINGIFY_INNER(x)

extern "C" EffectRecord* createEffectRecord(HostCallback callback)
    __asm__(DRAVENHOL_STRINGIFY(__USER_LABEL_PREFIX__) "main");

extern "C" EffectRecord* createEffectRecord(HostCallback callback) {
  if (callback == nullptr || callback(nullptr, HOST_VERSION, 0, 0, nullptr, 0.0f) == 0) return nullptr;
  EffectBase* effect = createEffectInstance(callback);
  return effect ? &effect->record() : nullptr;
}
