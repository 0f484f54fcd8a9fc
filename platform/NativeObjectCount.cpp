/*
 * One counter shared by every backend: objects made minus objects freed.
 */
#include "platform/NativeObjectCount.h"

namespace platform {

namespace {
int32_t liveObjects = 0;
}

void countNativeObjectMade() { liveObjects++; }
void countNativeObjectFreed() { liveObjects--; }
int32_t liveNativeObjects() { return liveObjects; }

}  // namespace platform
