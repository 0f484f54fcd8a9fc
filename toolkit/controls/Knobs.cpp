#include "toolkit/controls/Knobs.h"

#include <cmath>

#include "platform/InputFlags.h"
#include "toolkit/Bitmap.h"
#include "toolkit/Frame.h"
#include "toolkit/OffscreenCanvas.h"

namespace {

constexpr float defaultStartAngle = 3.9269907f;  // 5 pi / 4: lower left
constexpr float defaultRangeAngle = -4.712389f;  // -3 pi / 2: clockwise to the lower right
constexpr float fullTurn = 6.2831855f;
constexpr double fullTurnDouble = 6.283185307179586;
constexpr float linearDragPixels = 200.0f;
constexpr float defaultFineFactor = 1.5f;
constexpr int32_t lineHandleInset = 3;

int32_t handleInset(const Bitmap& handle) { return static_cast<int32_t>(handle.width() * 0.5f + 2.5f); }

}  // namespace

Knob::Knob(Rect bounds, ValueListener* listener, int32_t tag, Bitmap* background, Bitmap* handleBitmap,
           Point backgroundOffset)
    : Control(bounds, listener, tag, background),
      backgroundOffset(backgroundOffset),
      handleBitmap(handleBitmap),
      inset(handleBitmap ? handleInset(*handleBitmap) : lineHandleInset),
      // Provisional, so that setting the start angle computes with finite numbers.
      rangeAngle(1.0f),
      radius(bounds.width() * 0.5f),
      fineFactor(defaultFineFactor) {
  if (handleBitmap) handleBitmap->retain();
  setSweepStart(defaultStartAngle);
  setSweepSpan(defaultRangeAngle);
}

Knob::~Knob() {
  if (handleBitmap) handleBitmap->release();
}

void Knob::recomputeSweep() {
  slope = (maxValue - minValue) / rangeAngle;
  intercept = minValue - slope * startAngle;
  halfGap = (fullTurn - std::fabs(rangeAngle)) * 0.5f;
  markForRedraw(true);
}

// A change of the range afterwards keeps the old slope: an owner that changes it sets an angle again.
void Knob::setSweepStart(float radians) {
  startAngle = radians;
  recomputeSweep();
}

float Knob::sweepStart() { return startAngle; }

void Knob::setSweepSpan(float radians) {
  rangeAngle = radians;
  recomputeSweep();
}

float Knob::sweepSpan() { return rangeAngle; }

void Knob::handlePointForValue(Point& out) {
  double angle = (value - intercept) / slope;
  float reach = radius - static_cast<float>(inset);
  out.x = static_cast<int32_t>(radius + std::cos(angle) * reach + 0.5);
  out.y = static_cast<int32_t>(radius - std::sin(angle) * reach + 0.5);
}

float Knob::valueForPoint(Point p) {
  float a = static_cast<float>(std::atan2(static_cast<double>(radius - p.y), static_cast<double>(p.x - radius)));
  if (a < 0) a += fullTurn;
  a -= startAngle;
  // Measured from whichever end the sweep reaches last, so the range runs upward from 0.
  float base, far, near, endOfGap, range;
  if (rangeAngle < 0) {
    a -= rangeAngle;
    base = far = maxValue;
    near = minValue;
    endOfGap = halfGap - rangeAngle;
    range = -rangeAngle;
  } else {
    base = far = minValue;
    near = maxValue;
    endOfGap = rangeAngle + halfGap;
    range = rangeAngle;
  }
  float n = a;
  if (a < 0) {
    n = a + fullTurn;
  } else if (a > fullTurnDouble) {
    n = a - fullTurn;
  }
  if (n > endOfGap) return far;
  if (n > range) return near;
  if (a > endOfGap) return (a - fullTurn) * slope + base;
  if (a < -halfGap) a += fullTurn;
  return a * slope + base;
}

void Knob::setInset(int32_t pixels) { inset = pixels; }

void Knob::setShadeColor(Color c) {
  shadeColor = c;
  markForRedraw(true);
}

void Knob::setHandleColor(Color c) {
  handleColor = c;
  markForRedraw(true);
}

void Knob::setHandleImage(Bitmap* bitmap) {
  holdBitmap(handleBitmap, bitmap);
  if (bitmap) inset = handleInset(*bitmap);
}

void Knob::setFineFactor(float factor) { fineFactor = factor; }
float Knob::getFineFactor() { return fineFactor; }

void Knob::paint(Canvas* canvas) {
  if (background) drawBitmap(background, canvas, bounds, backgroundOffset);
  paintHandle(canvas);
  markForRedraw(false);
}

void Knob::paintHandle(Canvas* canvas) {
  Point p{0, 0};
  handlePointForValue(p);
  if (handleBitmap) {
    int32_t w = handleBitmap->width();
    int32_t h = handleBitmap->height();
    int32_t left = bounds.left + p.x - w / 2;
    int32_t top = bounds.top + p.y - h / 2;
    handleBitmap->blitKeyed(canvas, {left, top, left + w, top + h}, {0, 0});
    return;
  }
  // The shadow line lies one pixel left of and below the handle line.
  Point tip{bounds.left + p.x - 1, bounds.top + p.y};
  Point hub{bounds.left + bounds.width() / 2 - 1, bounds.top + bounds.height() / 2};
  canvas->setPenColor(shadeColor);
  canvas->movePenTo(tip);
  canvas->drawLineTo(hub);
  tip.offsetBy(1, -1);
  hub.offsetBy(1, -1);
  canvas->setPenColor(handleColor);
  canvas->movePenTo(tip);
  canvas->drawLineTo(hub);
}

bool Knob::tracksLinearly(int32_t knobMode, int32_t buttons) {
  bool alt = (buttons & KeyAlt) != 0;
  return knobMode == 2 ? !alt : alt;
}

float Knob::linearPixels(int32_t buttons) const {
  return buttons & KeyShift ? linearDragPixels * fineFactor : linearDragPixels;
}

Knob::LinearDrag Knob::startLinearDrag(Point where, int32_t buttons) {
  return {where, value, (maxValue - minValue) / linearPixels(buttons), buttons};
}

// The travel is taken in floating point: pointer coordinates at the ends of their range would
// overflow an integer difference.
float Knob::linearDragValue(LinearDrag& drag, Point where, int32_t buttons) {
  float travel = (static_cast<float>(where.x) - static_cast<float>(drag.first.x)) -
                 (static_cast<float>(where.y) - static_cast<float>(drag.first.y));
  if (buttons != drag.buttons) {
    float step = (maxValue - minValue) / linearPixels(buttons);
    drag.startValue += (drag.step - step) * travel;
    drag.step = step;
    drag.buttons = buttons;
  }
  return travel * drag.step + drag.startValue;
}

Knob::CircularDrag Knob::startCircularDrag(Point local) {
  return {valueForPoint(local), (maxValue - minValue) * 0.5f};
}

// A jump of more than half the range means the pointer crossed the gap.
float Knob::circularDragValue(CircularDrag& drag, Point local) {
  float v = valueForPoint(local);
  if (drag.acceptedValue - v > drag.halfRange) return maxValue;
  if (v - drag.acceptedValue > drag.halfRange) return minValue;
  drag.acceptedValue = v;
  return v;
}

int32_t Knob::knobMode() { return ownerFrame ? ownerFrame->knobModeSetting() : 0; }

// In circular tracking the press moves the value to the angle under the pointer (a click jumps); in
// linear tracking it reproduces the starting value.
void Knob::onMouseDown(Canvas* canvas, Point where) {
  int32_t buttons = 0;
  if (!pressedWithLeft(canvas, buttons) || restoresHomeValue(canvas, buttons)) return;
  linearDrag_ = tracksLinearly(knobMode(), buttons);
  if (linearDrag_) {
    linear_ = startLinearDrag(where, buttons);
  } else {
    circular_ = startCircularDrag(localPoint(where));
  }
  if (beginDrag()) follow(canvas, where, buttons);
}

// A change of keys alone is a step too: it moves the linear start, so the next move does not jump.
void Knob::onMouseMoved(Canvas* canvas, Point where, int32_t state) {
  if (isDragging()) follow(canvas, where, state);
}

void Knob::follow(Canvas* canvas, Point where, int32_t buttons) {
  float before = value;
  if (linearDrag_) {
    value = linearDragValue(linear_, where, buttons);
    clampValue();
  } else {
    value = circularDragValue(circular_, localPoint(where));
  }
  notifyIfMoved(canvas, before);
}

bool Knob::onWheelTurn(Canvas* canvas, Point, float distance) { return turnByWheel(canvas, distance); }

StripKnob::StripKnob(Rect bounds, ValueListener* listener, int32_t tag, int32_t frameCount, int32_t frameHeight,
                     Bitmap* strip, Point backgroundOffset)
    : Knob(bounds, listener, tag, strip, nullptr, backgroundOffset), frameCount(frameCount), frameHeight(frameHeight) {
  inset = 0;
}

int32_t StripKnob::frameTopForValue(float v) const {
  if (!(v >= 0) || frameHeight <= 0 || frameCount < 1) return 0;
  int32_t lastTop = (frameCount - 1) * frameHeight;
  float reach = v * static_cast<float>(lastTop);
  if (reach >= static_cast<float>(lastTop)) return lastTop;
  return static_cast<int32_t>(reach) / frameHeight * frameHeight;
}

void StripKnob::paint(Canvas* canvas) {
  if (background) drawBitmap(background, canvas, bounds, {0, frameTopForValue(value)});
  markForRedraw(false);
}

LayeredStripKnob::LayeredStripKnob(Rect bounds, ValueListener* listener, int32_t tag, int32_t frameCount,
                                   int32_t frameHeight, Bitmap* strip, Point backgroundOffset, Bitmap* underlay)
    : StripKnob(bounds, listener, tag, frameCount, frameHeight, strip, backgroundOffset), underlay(underlay) {
  if (underlay) underlay->retain();
  transparent = true;
}

// Detaching deletes the buffer; a knob released while still attached must not keep it alive.
LayeredStripKnob::~LayeredStripKnob() {
  delete buffer;
  if (underlay) underlay->release();
}

// Nothing to compose into before the knob is attached; it is painted once it is.
void LayeredStripKnob::paint(Canvas* canvas) {
  if (buffer == nullptr) return;
  Rect local{0, 0, bounds.width(), bounds.height()};
  if (underlay) underlay->blit(buffer, local, {bounds.left, bounds.top});
  if (background) drawBitmap(background, buffer, local, {0, frameTopForValue(value)});
  buffer->blitTo(canvas, bounds, {0, 0});
  markForRedraw(false);
}

bool LayeredStripKnob::attachedTo(View*) {
  delete buffer;
  buffer = new OffscreenCanvas(ownerFrame, bounds.width(), bounds.height(), ColorBlack, {bounds.left, bounds.top});
  return true;
}

bool LayeredStripKnob::detachedFrom(View*) {
  delete buffer;
  buffer = nullptr;
  return true;
}
