/*
 * Moves a handle bitmap along one axis over a piece of background to show and set a value from 0
 * to 1. The constructor turns the window coordinates minPos and maxPos into a travel length and a
 * start position, from which setHandleOffset derives the handle limits that painting clamps to.
 * Attaching creates the off-screen buffer that paint needs, and detaching deletes it. A press
 * fixes the drag origin and the fine-tracking state; each later move recomputes the value from the
 * pointer's absolute position through dragValue and pointerValue, then clamps it and notifies.
 */
#include "toolkit/controls/Sliders.h"

#include "platform/InputFlags.h"
#include "toolkit/Bitmap.h"
#include "toolkit/OffscreenCanvas.h"

namespace {

// Fine adjustment moves the value a tenth as far as the pointer while Shift is held, until
// setFineFactor changes it.
constexpr float defaultFineFactor = 10.0f;

}  // namespace

// Example, horizontal, with bounds.left 10, minPos 12 and maxPos 112: travel is 100 and startPos
// is 2, the handle's first position relative to the slider. Without a handle bitmap the handle
// counts as one pixel each way.
Slider::Slider(Rect bounds, ValueListener* listener, int32_t tag, int32_t minPos, int32_t maxPos,
               Bitmap* handleBitmap, Bitmap* background, Point backgroundOffset, int32_t style)
    : Control(bounds, listener, tag, background),
      backgroundOffset(backgroundOffset),
      handleBitmap(handleBitmap),
      handleWidth(handleBitmap ? handleBitmap->width() : 1),
      handleHeight(handleBitmap ? handleBitmap->height() : 1),
      travel(maxPos - minPos),
      style(style),
      startPos(minPos - ((style & SliderHorizontal) ? bounds.left : bounds.top)),
      boundsWidth(bounds.width()),
      boundsHeight(bounds.height()),
      fineFactor(defaultFineFactor) {
  // Retained here and released in the destructor, so the slider holds the handle bitmap for as
  // long as it lives.
  if (handleBitmap) handleBitmap->retain();
  // Computes handleMin and handleMax from the offset just set; painting needs both.
  setHandleOffset({0, 0});
}

// Detaching deletes the buffer; a slider released while still attached must not keep it alive.
Slider::~Slider() {
  delete buffer;
  if (handleBitmap) handleBitmap->release();
}

bool Slider::attachedTo(View*) {
  // A second attach replaces the buffer instead of keeping two; the buffer has the slider's size
  // and sits at its corner in the frame.
  delete buffer;
  buffer = new OffscreenCanvas(ownerFrame, boundsWidth, boundsHeight, ColorBlack, {bounds.left, bounds.top});
  return true;
}

bool Slider::detachedFrom(View*) {
  delete buffer;
  buffer = nullptr;
  return true;
}

void Slider::setTransparentHandle(bool on) { transparentHandle = on; }
void Slider::setJumpOnClick(bool on) { freeClick = on; }
bool Slider::jumpsOnClick() { return freeClick; }

void Slider::setHandleOffset(Point offset) {
  handleOffset = offset;
  // Continuing the constructor's example with a 20-pixel handle and no offset: handleMin is 2 and
  // handleMax is 2 + 100 + 20 = 122.
  handleMin = startPos + handleOffsetAlongAxis();
  handleMax = handleMin + travel + handleSizeAlongAxis();
}

void Slider::setHandleImage(Bitmap* bitmap) {
  holdBitmap(handleBitmap, bitmap);
  if (bitmap) {
    handleWidth = bitmap->width();
    handleHeight = bitmap->height();
  }
}

Bitmap* Slider::handleImage() { return handleBitmap; }
void Slider::setFineFactor(float factor) { fineFactor = factor; }
float Slider::getFineFactor() { return fineFactor; }

// Without SliderOriginLeft or SliderOriginTop, value 1 paints at the start of the axis.
float Slider::paintedFraction(float v) const { return style & (SliderOriginLeft | SliderOriginTop) ? v : 1 - v; }

// Truncates toward zero: v 0.25 with no origin bit and travel 100 gives 75.
int32_t Slider::paintedPosition(float v) const { return static_cast<int32_t>(travel * paintedFraction(v)); }

Rect Slider::handleRectAlongAxis(int32_t start, int32_t end) const {
  if (horizontal()) return {start, handleOffset.y, end, handleOffset.y + handleHeight};
  return {handleOffset.x, start, handleOffset.x + handleWidth, end};
}

Rect Slider::handleRectForValue(float v) const {
  int32_t start = paintedPosition(v) + handleOffsetAlongAxis();
  // Only painting clamps to the limits; hitsHandle tests the unclamped rectangle.
  if (start < handleMin) start = handleMin;
  int32_t end = start + handleSizeAlongAxis();
  if (end > handleMax) end = handleMax;
  return handleRectAlongAxis(start, end);
}

void Slider::paint(Canvas* canvas) {
  if (buffer == nullptr) return;  // painted once attached
  // The buffer is redrawn whole on each paint: the background piece first, then the handle over
  // it.
  if (background) drawBitmap(background, buffer, {0, 0, boundsWidth, boundsHeight}, backgroundOffset);
  if (handleBitmap) {
    Rect handle = handleRectForValue(value);
    if (transparentHandle) {
      handleBitmap->blitKeyed(buffer, handle, {0, 0});
    } else {
      handleBitmap->blit(buffer, handle, {0, 0});
    }
  }
  // A single copy to the screen, so the old and new handle positions never show together; then the
  // redraw request is cleared.
  buffer->blitTo(canvas, bounds, {0, 0});
  markForRedraw(false);
}

bool Slider::hitsHandle(Point where) const {
  int32_t start = paintedPosition(value) + handleOffsetAlongAxis();
  Rect handle = handleRectAlongAxis(start, start + handleSizeAlongAxis());
  // Moves the slider-relative rectangle into window coordinates, where the press point is given.
  handle.offsetBy(bounds.left, bounds.top);
  return handle.contains(where);
}

bool Slider::dragOrigin(Point where, int32_t& origin) const {
  origin = handleOffsetAlongAxis() + (horizontal() ? bounds.left : bounds.top);
  if (freeClick) {
    // The handle then lands with the point size/2 - 1 past its start under the pointer, so a click
    // anywhere makes the handle jump there.
    origin += handleSizeAlongAxis() / 2 - 1;
    return true;
  }
  if (!hitsHandle(where)) return false;
  int32_t handleStart = origin + paintedPosition(value);
  // Shifts the origin by the pointer's distance into the handle. Example: origin 10, painted
  // position 30 and a press at 45 give a handle start of 40 and an origin of 15, so the pointer
  // still maps to position 30.
  origin += alongAxis(where) - handleStart;
  return true;
}

// In floating point: pointer coordinates at the ends of their range would overflow an integer difference.
float Slider::pointerValue(Point where, int32_t origin) const {
  // Keeps the division below from dividing by zero travel.
  if (travel == 0) return value;
  float v = (static_cast<float>(alongAxis(where)) - static_cast<float>(origin)) / static_cast<float>(travel);
  return style & (SliderOriginRight | SliderOriginBottom) ? 1 - v : v;
}

float Slider::fineAdjusted(float pointer, float reference) const { return reference + (pointer - reference) / fineFactor; }

float Slider::dragValue(FineTracking& fine, int32_t buttons, Point where, int32_t origin) const {
  bool shift = (buttons & KeyShift) != 0;
  // A change of buttons with Shift down, as when Shift has just been pressed, fixes the reference
  // at the current value. While Shift is up, the reference follows the value on every pass, so the
  // next Shift press measures from there.
  if (buttons != fine.buttons && shift) {
    fine.buttons = buttons;
    fine.reference = value;
  } else if (!shift) {
    fine.reference = value;
  }
  float pointer = pointerValue(where, origin);
  // Example: reference 0.5, pointer value 0.8 and fine factor 10 give 0.5 + 0.3 / 10 = 0.53.
  return shift ? fineAdjusted(pointer, fine.reference) : pointer;
}

// The press only takes hold: the value follows the pointer from its first report with the button
// still down, and a release reported before that changes nothing.
void Slider::onMouseDown(Canvas* canvas, Point where) {
  int32_t buttons = 0;
  // A press with another button, or one that restoresHomeValue consumes, starts no drag.
  if (!pressedWithLeft(canvas, buttons) || restoresHomeValue(canvas, buttons)) return;
  if (!dragOrigin(where, dragOrigin_)) return;
  // Fine tracking starts from the buttons of the press and from the value before any move.
  fine_ = {buttons, value};
  beginDrag();
}

// Recomputed at every move from the pointer's absolute position.
void Slider::onMouseMoved(Canvas* canvas, Point where, int32_t state) {
  if (!isDragging()) return;
  float before = value;
  // The unclamped drag value is clamped before notifyIfMoved compares it with the value from
  // before this pass.
  value = dragValue(fine_, state, where, dragOrigin_);
  clampValue();
  notifyIfMoved(canvas, before);
}

bool Slider::onWheelTurn(Canvas* canvas, Point, float distance) { return turnByWheel(canvas, distance); }

// SliderVertical is only added here: a SliderHorizontal bit in the given style still makes the
// handle move along x.
VerticalSlider::VerticalSlider(Rect bounds, ValueListener* listener, int32_t tag, int32_t minPos, int32_t maxPos,
                               Bitmap* handleBitmap, Bitmap* background, Point backgroundOffset, int32_t style)
    : Slider(bounds, listener, tag, minPos, maxPos, handleBitmap, background, backgroundOffset,
             style | SliderVertical) {}
