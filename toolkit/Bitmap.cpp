/*
 * Draws one resource picture onto a canvas's device context, either opaque, alpha-blended or with
 * its key-coloured pixels left out, keeping a separately loaded copy for each display scale. Each
 * draw asks copyFor for the copy that matches the canvas scale, selects that image into a
 * temporary memory context through BitmapContext, and copies device pixels converted from the
 * caller's logical ones. A keyed draw builds a one-bit mask for its copy the first time, then
 * composites through scratch bitmaps in blitWithMask. The object deletes itself when release takes
 * the count to zero, and its destructor frees every copy's image and mask.
 */
#include "toolkit/Bitmap.h"

#include "toolkit/Canvas.h"

using namespace platform;

namespace {

// A memory context holding one bitmap for as long as the scope lasts.
class BitmapContext {
 public:
  // Keeps whatever the new context had selected, so the destructor can select it back and take the
  // bitmap out of the context before deleting that context.
  BitmapContext(NativeContext like, NativeBitmap bitmap)
      : context_(createMemoryContext(like)), previous_(select(context_, bitmap)) {}
  ~BitmapContext() {
    select(context_, previous_);
    deleteContext(context_);
  }
  BitmapContext(const BitmapContext&) = delete;
  BitmapContext& operator=(const BitmapContext&) = delete;
  NativeContext get() const { return context_; }

 private:
  NativeContext context_;
  NativeBitmap previous_;
};

// A bitmap made for one draw, held in a context of its own, both gone at the end of the scope.
class ScratchBitmap {
 public:
  ScratchBitmap(NativeContext like, NativeBitmap bitmap) : bitmap_{bitmap}, context_(like, bitmap) {}
  NativeContext get() const { return context_.get(); }

  struct Owner {
    NativeBitmap bitmap;
    ~Owner() { deleteObject(bitmap); }
  };

 private:
  // Members are destroyed in reverse order, so context_ goes first and deselects the bitmap before
  // Owner deletes it; swapping these two fields would delete a bitmap that is still selected.
  Owner bitmap_;
  BitmapContext context_;
};

}  // namespace

// Only the normal copy is loaded here, marked tried so that copyFor does not load it again; when
// the load or the size query fails, width and height stay 0.
Bitmap::Bitmap(int32_t resourceId) : resourceId(resourceId) {
  Copy& normal = copies_[static_cast<size_t>(DisplayScale::Normal)];
  normal.tried = true;
  normal.image = loadResourceBitmap(resourceId);
  if (normal.image != nullptr && !bitmapSize(normal.image, width_, height_)) width_ = height_ = 0;
  setKeyColor(ColorKeyDefault);
}

Bitmap::~Bitmap() {
  for (Copy& copy : copies_) {
    if (copy.image) deleteObject(copy.image);
    if (copy.keyMask) deleteObject(copy.keyMask);
  }
}

void Bitmap::release() {
  // Deletion happens only on the step from 1 to 0; a count already at 0 or below is left alone.
  if (refCount <= 0) return;
  if (--refCount == 0) delete this;
}

Bitmap::Copy& Bitmap::copyFor(const Canvas* canvas) {
  Copy& copy = copies_[static_cast<size_t>(canvas->scale)];
  // The tried flag makes a failed load final: a scale without its own resource is looked up once,
  // and its null image makes every draw at that scale return early.
  if (!copy.tried) {
    copy.tried = true;
    copy.image = loadResourceBitmap(resourceIdAt(resourceId, canvas->scale));
  }
  return copy;
}

void Bitmap::blit(Canvas* canvas, Rect dest, Point sourceOrigin) {
  if (canvas->deviceContext == nullptr) return;
  Copy& copy = copyFor(canvas);
  if (copy.image == nullptr) return;
  BitmapContext source(canvas->deviceContext, copy.image);
  copyBlock(canvas->deviceContext, canvas->toDevice(dest), source.get(), devicePoint(sourceOrigin, canvas->scale),
            RasterOp::Copy);
}

void Bitmap::blitBlended(Canvas* canvas, Rect dest, Point sourceOrigin, uint8_t alpha) {
  if (canvas->deviceContext == nullptr) return;
  Copy& copy = copyFor(canvas);
  if (copy.image == nullptr) return;
  BitmapContext source(canvas->deviceContext, copy.image);
  blendBlock(canvas->deviceContext, canvas->toDevice(dest), source.get(), devicePoint(sourceOrigin, canvas->scale),
             alpha);
}

void Bitmap::blitKeyed(Canvas* canvas, Rect dest, Point sourceOrigin) {
  if (canvas->deviceContext == nullptr) return;
  Copy& copy = copyFor(canvas);
  if (copy.image == nullptr) return;
  // The mask is built from keyColor as it is now and kept for this copy, so a later setKeyColor
  // does not change it.
  if (copy.keyMask == nullptr) createKeyMask(copy, canvas->deviceContext);
  BitmapContext source(canvas->deviceContext, copy.image);
  blitWithMask(canvas, copy, canvas->toDevice(dest), devicePoint(sourceOrigin, canvas->scale), source.get());
}

// Converting the image to one bit per pixel against the key colour as background marks exactly
// the key-coloured pixels with 1.
void Bitmap::createKeyMask(Copy& copy, NativeContext like) {
  int32_t width = 0;
  int32_t height = 0;
  bitmapSize(copy.image, width, height);
  BitmapContext image(like, copy.image);
  NativeBitmap mask = createMaskBitmap(width, height);
  {
    // The inner scope deselects the mask before it is stored, because blitWithMask selects it into
    // a context of its own.
    BitmapContext maskContext(like, mask);
    // The conversion to one bit per pixel compares against this background colour; the old colour
    // is put back once the copy is made.
    uint32_t previousBackground = setBackgroundColor(image.get(), keyColor.nativeValue());
    copyBlock(maskContext.get(), {0, 0, width, height}, image.get(), {0, 0}, RasterOp::Copy);
    setBackgroundColor(image.get(), previousBackground);
  }
  copy.keyMask = mask;
}

// The classic masked copy: background kept where the mask is 1, image where it is 0. The source
// bitmap is blackened at its key pixels for the composite and restored from a saved copy. All in
// device pixels.
void Bitmap::blitWithMask(Canvas* canvas, const Copy& copy, const Rect& dest, Point sourceOrigin,
                          NativeContext source) {
  NativeContext target = canvas->deviceContext;
  int32_t w = dest.width();
  int32_t h = dest.height();
  // An empty or inverted destination draws nothing, and no scratch bitmaps of zero size are
  // created.
  if (w <= 0 || h <= 0) return;
  Rect block{0, 0, w, h};
  Rect sourceBlock{sourceOrigin.x, sourceOrigin.y, sourceOrigin.x + w, sourceOrigin.y + h};
  BitmapContext mask(target, copy.keyMask);
  ScratchBitmap inverseMask(target, createMaskBitmap(w, h));
  ScratchBitmap work(target, createCompatibleBitmap(target, w, h));
  ScratchBitmap save(target, createCompatibleBitmap(target, w, h));

  copyBlock(save.get(), block, source, sourceOrigin, RasterOp::Copy);
  copyBlock(inverseMask.get(), block, mask.get(), sourceOrigin, RasterOp::InvertedCopy);
  copyBlock(work.get(), block, target, {dest.left, dest.top}, RasterOp::Copy);
  // Here work keeps the background where the mask is 1 and turns black everywhere else.
  copyBlock(work.get(), block, mask.get(), sourceOrigin, RasterOp::And);
  // This changes the shared image itself, which is why the block was saved first; without the
  // final restore, later draws would show key pixels blackened.
  copyBlock(source, sourceBlock, inverseMask.get(), {0, 0}, RasterOp::And);
  copyBlock(work.get(), block, source, sourceOrigin, RasterOp::Or);
  copyBlock(target, dest, work.get(), {0, 0}, RasterOp::Copy);
  copyBlock(source, sourceBlock, save.get(), {0, 0}, RasterOp::Copy);
}
