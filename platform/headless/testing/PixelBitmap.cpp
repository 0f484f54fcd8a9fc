#include "platform/testing/PixelBitmap.h"

#include "platform/headless/HeadlessObjects.h"

namespace platform {

// Every colour bitmap of this backend already holds its pixels as native colour values.
NativeBitmap createPixelBitmap(int32_t width, int32_t height) { return createCompatibleBitmap(nullptr, width, height); }

uint32_t readPixel(NativeBitmap bitmap, int32_t x, int32_t y) {
  return bitmap->pixels[static_cast<size_t>(y * bitmap->width + x)];
}

}  // namespace platform
