#pragma once
#include "toolkit/Canvas.h"

// A canvas drawing into a bitmap of its own, copied to a real canvas in one block so that the
// window never shows a half-drawn view.
class OffscreenCanvas : public Canvas {
 public:
  // At the frame's scale; the frame's window gives the pixel format; every pixel starts as
  // `background`. A canvas to be copied to `placedAt` (logical pixels of the frame) rounds its
  // device pixels as the frame's window does there.
  OffscreenCanvas(Frame* frame, int32_t width, int32_t height, Color background, Point placedAt = {0, 0});
  // Without a frame, at a scale of the caller's.
  OffscreenCanvas(platform::DisplayScale scale, int32_t width, int32_t height, Color background);
  ~OffscreenCanvas() override;

  // Copies width(destRect) by height(destRect) logical pixels from sourceOrigin to destRect on dest.
  void blitTo(Canvas* dest, Rect destRect, Point sourceOrigin);

  bool ownsBitmap = true;
  int32_t height;
  int32_t width;
  Color backgroundColor;
  platform::NativeBitmap offscreenBitmap = nullptr;

 private:
  OffscreenCanvas(Frame* frame, platform::DisplayScale scale, int32_t width, int32_t height, Color background,
                  Point placedAt);

  platform::NativeBitmap previousBitmap = nullptr;
};
