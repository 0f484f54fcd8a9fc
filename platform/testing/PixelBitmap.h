#pragma once
#include <cstdint>

#include "platform/Platform.h"

// What a test reads back from a drawing, on the backend of its build: a bitmap that a memory
// context draws into like any other, whose pixels the test can then see. No window system offers
// this to an editor, so it lives with the test support, beside each backend's test display.
namespace platform {

// A 32-bit bitmap of width x height pixels; deleted with deleteObject.
NativeBitmap createPixelBitmap(int32_t width, int32_t height);
// The pixel as a native colour value (red + 256 green + 65536 blue).
uint32_t readPixel(NativeBitmap pixelBitmap, int32_t x, int32_t y);

}  // namespace platform
