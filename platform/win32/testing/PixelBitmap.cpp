#include "platform/testing/PixelBitmap.h"

#include "platform/win32/Win32Handles.h"

namespace platform {

NativeBitmap createPixelBitmap(int32_t width, int32_t height) { return createDibSection(width, height); }

// GDI may still hold drawing back in its batch; a DIB section's words are blue, green, red.
uint32_t readPixel(NativeBitmap pixelBitmap, int32_t x, int32_t y) {
  GdiFlush();
  DIBSECTION section{};
  GetObjectA(hbitmap(pixelBitmap), sizeof section, &section);
  const auto* words = static_cast<const uint32_t*>(section.dsBm.bmBits);
  uint32_t bgr = words[y * section.dsBm.bmWidth + x];
  return ((bgr >> 16) & 0xFF) | (bgr & 0xFF00) | ((bgr & 0xFF) << 16);
}

}  // namespace platform
