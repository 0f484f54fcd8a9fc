#include "PixelSurface.h"

PixelSurface::PixelSurface(int32_t width, int32_t height, Color background)
    : width(width),
      height(height),
      context_(platform::createMemoryContext(nullptr)),
      bitmap_(platform::createPixelBitmap(width, height)),
      previous_(platform::select(context_, bitmap_)),
      canvas_(new Canvas(nullptr, context_, nullptr)) {
  canvas_->setBrushColor(background);
  canvas_->fillInterior({-1, -1, width, height});
}

PixelSurface::~PixelSurface() {
  canvas_.reset();
  platform::select(context_, previous_);
  platform::deleteObject(bitmap_);
  platform::deleteContext(context_);
}

Color PixelSurface::pixel(int32_t x, int32_t y) {
  uint32_t value = platform::readPixel(bitmap_, x, y);
  return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16), 0};
}
