#pragma once
#include <cstdint>
#include <iterator>

#include "platform/Color.h"
#include "platform/DisplayScale.h"
#include "platform/Platform.h"
#include "platform/Geometry.h"

class Canvas;

// An image from the module's bitmap resources, shared by reference counting, drawn opaque, keyed
// (pixels of the key colour left out) or blended with a constant opacity. Its size and every
// rectangle drawn of it are logical pixels; a canvas at another scale gets the resource's copy made
// for that scale (platform::resourceIdAt), loaded when first drawn there. A scale without its own
// copy draws nothing rather than a stretched picture.
class Bitmap {
 public:
  explicit Bitmap(int32_t resourceId);
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  // 0 by 0 when the resource did not load; the normal copy's size.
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

 private:
  // One scale's copy of the picture and, once keyed, its mask.
  struct Copy {
    bool tried = false;
    platform::NativeBitmap image = nullptr;
    platform::NativeBitmap keyMask = nullptr;
  };

  ~Bitmap();
  // The copy for the canvas's scale, loaded on first use; its image is none when there is no such
  // resource or nothing to draw on.
  Copy& copyFor(const Canvas* canvas);
  void createKeyMask(Copy& copy, platform::NativeContext like);
  void blitWithMask(Canvas* canvas, const Copy& copy, const Rect& dest, Point sourceOrigin,
                    platform::NativeContext source);

  Copy copies_[std::size(platform::displayScales)];

  int32_t width_ = 0;
  int32_t height_ = 0;
};
