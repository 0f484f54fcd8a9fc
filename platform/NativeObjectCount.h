#pragma once
#include <cstdint>

// Every backend counts what it makes and frees here, so a host that watches a module (the
// validator, the tests) can see leaks on either one. No drawing code asks it anything.
namespace platform {
void countNativeObjectMade();
void countNativeObjectFreed();
// Pens, brushes, fonts, bitmaps, contexts and windows made through the platform and not yet freed.
int32_t liveNativeObjects();
}  // namespace platform
