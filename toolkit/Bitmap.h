#pragma once
#include <cstdint>

#include "platform/Platform.h"
#include "platform/Color.h"
#include "platform/Geometry.h"

class Canvas;

// An image from the module's bitmap resources, shared by reference counting, drawn opaque, keyed
// (pixels of the key colour left out) or blended with a constant opacity.
class Bitmap {
 public:
  explicit Bitmap(int32_t resourceId);
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  // 0 by 0 when the resource did not load.
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  void retain() { refCount++; }
  void release();
  // Takes effect only until the first keyed draw, which fixes the mask.
  void setKeyColor(Color c) { keyColor = c; }

  // Each copies width(dest) by height(dest) pixels from sourceOrigin to dest moved by the canvas offset.
  void blit(Canvas* canvas, Rect dest, Point sourceOrigin);
  void blitKeyed(Canvas* canvas, Rect dest, Point sourceOrigin);
  void blitBlended(Canvas* canvas, Rect dest, Point sourceOrigin, uint8_t alpha);

  int32_t resourceId;
  int32_t refCount = 1;
  Color keyColor = ColorKeyDefault;
  platform::NativeBitmap nativeBitmap = nullptr;
  platform::NativeBitmap keyMask = nullptr;

 private:
  ~Bitmap();
  void createKeyMask(platform::NativeContext like);
  void blitWithMask(Canvas* canvas, const Rect& dest, Point sourceOrigin, platform::NativeContext source);

  int32_t width_ = 0;
  int32_t height_ = 0;
};
