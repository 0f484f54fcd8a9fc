/*
 * Builds a memory device context with a bitmap compatible with the frame's window, sized in device
 * pixels at the canvas's scale, and paints every pixel with the background colour. blitTo copies a
 * block of it onto another canvas's context in one operation. Both public constructors forward to
 * the private one. Teardown puts the context's original bitmap back before deleting the context
 * and, when the canvas owns it, the bitmap.
 */
#include "toolkit/OffscreenCanvas.h"

#include "toolkit/Frame.h"

using namespace platform;

OffscreenCanvas::OffscreenCanvas(Frame* frame, int32_t width, int32_t height, Color background, Point placedAt)
    : OffscreenCanvas(frame, frame ? frame->displayScale : DisplayScale::Normal, width, height, background,
                      placedAt) {}

OffscreenCanvas::OffscreenCanvas(DisplayScale scale, int32_t width, int32_t height, Color background)
    : OffscreenCanvas(nullptr, scale, width, height, background, {0, 0}) {}

OffscreenCanvas::OffscreenCanvas(Frame* frame, DisplayScale scale, int32_t width, int32_t height, Color background,
                                 Point placedAt)
    : Canvas(frame, nullptr, nullptr, scale), height(height), width(width), backgroundColor(background) {
  // Set before toDevice below, so the bitmap's device size is rounded the way the frame's window
  // rounds at placedAt.
  gridOrigin = placedAt;
  NativeWindow window = frame ? frame->window : nullptr;
  // The window's context is borrowed only to make the compatible memory context and bitmap, and is
  // given back a few lines later.
  NativeContext windowDc = windowContext(window);
  deviceContext = createMemoryContext(windowDc);
  Rect onDevice = toDevice(Rect{0, 0, width, height});
  offscreenBitmap = createCompatibleBitmap(windowDc, onDevice.width(), onDevice.height());
  // The memory context's original bitmap is kept so the destructor can select it again before
  // deleting the context.
  previousBitmap = select(deviceContext, offscreenBitmap);
  releaseWindowContext(window, windowDc);
  setBrushColor(background);
  setPenColor(background);
  // Filling the interior and stroking the border in the same colour covers the whole rectangle
  // with the background.
  fillInterior({0, 0, width, height});
  strokeRect({0, 0, width, height});
}

// The memory context goes first, so the canvas part then deletes a pen and brush no context holds.
OffscreenCanvas::~OffscreenCanvas() {
  select(deviceContext, previousBitmap);
  deleteContext(deviceContext);
  deviceContext = nullptr;
  if (ownsBitmap) deleteObject(offscreenBitmap);
}

void OffscreenCanvas::blitTo(Canvas* dest, Rect destRect, Point sourceOrigin) {
  // A destination without a device context, such as a WindowCanvas made without a window, gets
  // nothing copied.
  if (dest == nullptr || dest->deviceContext == nullptr) return;
  copyBlock(dest->deviceContext, dest->toDevice(destRect), deviceContext, sourceOnDevice(sourceOrigin), RasterOp::Copy);
}
