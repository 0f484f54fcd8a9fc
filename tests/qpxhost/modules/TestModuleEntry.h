#pragma once
// The exported `main` of the tool's test modules, under the same symbol trick as the real module.
#include <new>

#include "plugin/EffectRecord.h"
#include "plugin/HostCallback.h"

#define TEST_MODULE_STRINGIFY_INNER(x) #x
#define TEST_MODULE_STRINGIFY(x) TEST_MODULE_STRINGIFY_INNER(x)

extern "C" EffectRecord* createTestEffectRecord(HostCallback callback)
    __asm__(TEST_MODULE_STRINGIFY(__USER_LABEL_PREFIX__) "main");

// What the real `main` does, for another effect class.
template <class Effect>
EffectRecord* createRecordOf(HostCallback callback) {
  if (callback == nullptr || callback(nullptr, HOST_VERSION, 0, 0, nullptr, 0.0f) == 0) return nullptr;
  Effect* effect = new (std::nothrow) Effect(callback);
  return effect ? &effect->record() : nullptr;
}
