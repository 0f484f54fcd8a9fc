#pragma once
#include "toolkit/Canvas.h"

// A canvas drawing into a bitmap of its own, copied to a real canvas in one block so that the
// window never shows a half-drawn view.
class OffscreenCanvas : public Canvas {
 public:
  // The frame's window gives the pixel format; every pixel starts as `background`.
  OffscreenCanvas(Frame* frame, int32_t width, int32_t height, Color background);
  ~OffscreenCanvas() override;

  // Copies width(destRect) by height(destRect) pixels from sourceOrigin to destRect on dest.
  void blitTo(Canvas* dest, Rect destRect, Point sourceOrigin);

  bool ownsBitmap = true;
  int32_t height;
  int32_t width;
  Color backgroundColor;
  platform::NativeBitmap offscreenBitmap = nullptr;

 private:
  platform::NativeBitmap previousBitmap = nullptr;
};
