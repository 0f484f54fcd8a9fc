#include "toolkit/OffscreenCanvas.h"

#include "toolkit/Frame.h"

using namespace platform;

OffscreenCanvas::OffscreenCanvas(Frame* frame, int32_t width, int32_t height, Color background)
    : Canvas(frame, nullptr, nullptr), height(height), width(width), backgroundColor(background) {
  NativeWindow window = frame ? frame->window : nullptr;
  NativeContext windowDc = windowContext(window);
  deviceContext = createMemoryContext(windowDc);
  offscreenBitmap = createCompatibleBitmap(windowDc, width, height);
  previousBitmap = select(deviceContext, offscreenBitmap);
  releaseWindowContext(window, windowDc);
  setBrushColor(background);
  setPenColor(background);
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
  if (dest == nullptr || dest->deviceContext == nullptr) return;
  destRect.offsetBy(dest->offset.x, dest->offset.y);
  copyBlock(dest->deviceContext, destRect, deviceContext, sourceOrigin, RasterOp::Copy);
}
