#pragma once
#include <windows.h>

#include <cstdint>

#include "platform/Platform.h"

namespace platform {

// A bitmap from the module's "PNG" resource `id`, decoded by the system's imaging component into a
// 32-bit bitmap; none when there is no such resource or it cannot be decoded.
NativeBitmap loadPngResource(HINSTANCE module, int32_t id);

}  // namespace platform
