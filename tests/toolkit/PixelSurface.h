#pragma once
#include <memory>

#include "TestParentWindow.h"
#include "platform/Platform.h"
#include "toolkit/Canvas.h"
#include "toolkit/Frame.h"

// A canvas on a memory context holding a bitmap whose pixels the test reads back, on either backend,
// of width x height logical pixels at `scale`. Away from the normal scale the canvas belongs to a
// frame opened at that scale, so that the views drawn on it make their buffers at the same scale.
class PixelSurface {
 public:
  PixelSurface(int32_t width, int32_t height, Color background,
               platform::DisplayScale scale = platform::DisplayScale::Normal);
  ~PixelSurface();
  PixelSurface(const PixelSurface&) = delete;
  PixelSurface& operator=(const PixelSurface&) = delete;

  Canvas& canvas() { return *canvas_; }
  // In device pixels.
  Color pixel(int32_t x, int32_t y);
  const int32_t width;
  const int32_t height;

 private:
  std::unique_ptr<TestParentWindow> parent_;
  std::unique_ptr<Frame> frame_;
  platform::NativeContext context_;
  platform::NativeBitmap bitmap_;
  platform::NativeBitmap previous_;
  std::unique_ptr<Canvas> canvas_;
};
