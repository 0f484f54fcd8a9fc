/*
 * Wraps a memory context with a readable bitmap selected into it, so a Canvas drawn at any scale
 * can be checked pixel by pixel. The constructor sizes everything in device pixels and clears it
 * to the background. The destructor undoes those steps in reverse.
 */
#include "PixelSurface.h"

#include "platform/testing/PixelBitmap.h"

// Inside the body, `width` and `height` are the logical parameters, while `this->width` is already
// device-sized. The bitmap can use it because the public fields are declared before `bitmap_`.
PixelSurface::PixelSurface(int32_t width, int32_t height, Color background, platform::DisplayScale scale)
    : width(platform::devicePixels(width, scale)),
      height(platform::devicePixels(height, scale)),
      context_(platform::createMemoryContext(nullptr)),
      bitmap_(platform::createPixelBitmap(this->width, this->height)),
      previous_(platform::select(context_, bitmap_)) {
  if (scale != platform::DisplayScale::Normal) {
    parent_ = std::make_unique<TestParentWindow>(this->width, this->height, scale);
    frame_ = std::make_unique<Frame>(Rect{0, 0, width, height}, parent_->handle(), nullptr);
  }
  canvas_ = std::make_unique<Canvas>(frame_.get(), context_, nullptr, scale);
  canvas_->setBrushColor(background);
  // Filling the interior of (-1,-1,width,height) covers logical pixels 0 to width-1, the whole
  // surface.
  canvas_->fillInterior({-1, -1, width, height});
}

PixelSurface::~PixelSurface() {
  canvas_.reset();
  // The original bitmap is selected back before this one is deleted.
  platform::select(context_, previous_);
  platform::deleteObject(bitmap_);
  platform::deleteContext(context_);
  frame_.reset();
}

Color PixelSurface::pixel(int32_t x, int32_t y) {
  uint32_t value = platform::readPixel(bitmap_, x, y);
  return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16), 0};
}
