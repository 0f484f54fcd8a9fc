#pragma once
#include <memory>

#include "platform/Platform.h"
#include "toolkit/Canvas.h"

// A canvas on a memory context holding a bitmap whose pixels the test reads back, on either backend.
class PixelSurface {
 public:
  PixelSurface(int32_t width, int32_t height, Color background);
  ~PixelSurface();
  PixelSurface(const PixelSurface&) = delete;
  PixelSurface& operator=(const PixelSurface&) = delete;

  Canvas& canvas() { return *canvas_; }
  Color pixel(int32_t x, int32_t y);
  const int32_t width;
  const int32_t height;

 private:
  platform::NativeContext context_;
  platform::NativeBitmap bitmap_;
  platform::NativeBitmap previous_;
  std::unique_ptr<Canvas> canvas_;
};
