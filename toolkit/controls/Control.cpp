/*
 * Gives value controls their shared behaviour. The float value is kept between minValue and
 * maxValue, and a drawn value is compared with it to decide when to redraw. The value changes by
 * wheel, by keys, by Ctrl+click back to the home value, and by drags. Each listener call runs
 * under a ViewWatch, because the listener may close the editor and destroy the control, and
 * callers stop once survived() is false. Drags and key changes wrap their change in the host's
 * begin and end edit gestures through the frame, and a drag also takes the frame's pointer hold so
 * that the release ends it.
 */
#include "toolkit/controls/Control.h"

#include <cmath>
#include <cstring>

#include "platform/InputFlags.h"
#include "toolkit/Bitmap.h"
#include "toolkit/Canvas.h"
#include "toolkit/Frame.h"
#include "toolkit/ViewWatch.h"

namespace {

constexpr float fineWheelFactor = 0.1f;

// Compares the bits, so only exactly -1.0f matches and a NaN never does.
bool isExactlyMinusOne(float v) {
  constexpr float minusOne = -1.0f;
  return std::memcmp(&v, &minusOne, sizeof v) == 0;
}

}  // namespace

Control::Control(Rect bounds, ValueListener* listener, int32_t tag, Bitmap* background)
    : View(bounds), listener(listener), tag(tag), editIndex(tag), background(background) {
  transparent = false;
  mouseEnabled = true;
  // Retained here and released in the destructor; setBackgroundImage swaps it through holdBitmap.
  if (background) background->retain();
}

Control::~Control() {
  if (background) background->release();
}

bool Control::needsRedraw() { return value != drawnValue || dirty; }

// Marking also moves drawnValue off the value, so the control stays in need of a redraw even if
// something clears `dirty` alone.
void Control::markForRedraw(bool redraw) {
  View::markForRedraw(redraw);
  if (redraw) {
    // drawnValue must differ from value: it is -1 normally and 0 when the value itself is -1.
    drawnValue = isExactlyMinusOne(value) ? 0.0f : -1.0f;
  } else {
    drawnValue = value;
  }
}

void Control::setControlValue(float v) {
  value = v;
  clampValue();
}
float Control::controlValue() { return value; }
void Control::setLowerBound(float bound) { minValue = bound; }
float Control::lowerBound() { return minValue; }
void Control::setUpperBound(float bound) { maxValue = bound; }
float Control::upperBound() { return maxValue; }
void Control::setDrawnValue(float v) { drawnValue = v; }
float Control::getDrawnValue() { return drawnValue; }
void Control::setHomeValue(float v) { homeValue = v; }
float Control::getHomeValue() { return homeValue; }
void Control::setTagNumber(int32_t t) { tag = t; }
void Control::setBackgroundImage(Bitmap* bitmap) { holdBitmap(background, bitmap); }
Bitmap* Control::backgroundImage() { return background; }
void Control::setWheelStep(float step) { wheelStep = step; }
float Control::getWheelStep() { return wheelStep; }

void Control::setKeySteps(float fine, float normal, float coarse) {
  fineKeyStep = fine;
  keyStep = normal;
  coarseKeyStep = coarse;
}

void Control::clampValue() {
  if (value > maxValue) {
    value = maxValue;
  } else if (!(value >= minValue)) {
    value = minValue;
  }
}

bool Control::beginDrag() {
  // With no frame there is nothing to capture or tell, and the control counts as surviving.
  if (ownerFrame == nullptr) return true;
  // Set before the gesture goes out, so a later endDrag always sends the matching end.
  dragging_ = true;
  if (!survives(this, [this] { beginEdits(); })) return false;
  // From here the frame sends this control the later moves and the release, and the release
  // reaches endDrag through onMouseUp.
  ownerFrame->capturePointer(this);
  return true;
}

void Control::onMouseUp(Canvas*, Point, int32_t) { endDrag(); }
void Control::onMouseCaptureLost() { endDrag(); }

void Control::endDrag() {
  // Both the release and a lost hold come here; the flag makes the end gesture go out once per
  // drag.
  if (!dragging_) return;
  dragging_ = false;
  endEdits();
}

void Control::beginEdits() {
  if (ownerFrame) ownerFrame->beginParameterEdit(editIndex);
}

void Control::endEdits() {
  if (ownerFrame) ownerFrame->endParameterEdit(editIndex);
}

bool Control::pressedWithLeft(Canvas* canvas, int32_t& buttons) {
  if (!mouseEnabled || canvas == nullptr) return false;
  buttons = canvas->mouseButtons();
  return (buttons & ButtonLeft) != 0;
}

bool Control::restoresHomeValue(Canvas* canvas, int32_t buttons) {
  // Only the left button with Control and nothing more restores the home value; Shift or any other
  // extra bit makes it an ordinary press.
  if (buttons != (ButtonLeft | KeyControl)) return false;
  float before = value;
  value = getHomeValue();
  notifyIfMoved(canvas, before);
  return true;
}

// A distance that is not a number turns nothing.
bool Control::turnByWheel(Canvas* canvas, float distance) {
  if (!mouseEnabled || std::isnan(distance)) return false;
  float change = distance * wheelStep;
  // For example, wheelStep 0.01 and distance 1 give 0.01, or 0.001 with Shift held.
  if (canvas && (canvas->mouseButtons() & KeyShift)) change *= fineWheelFactor;
  float before = value;
  value += change;
  clampValue();
  notifyIfMoved(canvas, before);
  return true;
}

bool Control::stepByKey(Canvas* canvas, const platform::KeyEvent& key) {
  if (!mouseEnabled) return false;
  // Shift picks the fine step for the arrow keys only; Page, Home, End and Delete ignore it.
  float step = (key.state & KeyShift) ? fineKeyStep : keyStep;
  switch (key.code) {
    case platform::KeyCode::Up:
    case platform::KeyCode::Right: return changeByKey(canvas, value + step);
    case platform::KeyCode::Down:
    case platform::KeyCode::Left: return changeByKey(canvas, value - step);
    case platform::KeyCode::PageUp: return changeByKey(canvas, value + coarseKeyStep);
    case platform::KeyCode::PageDown: return changeByKey(canvas, value - coarseKeyStep);
    case platform::KeyCode::Home: return changeByKey(canvas, minValue);
    case platform::KeyCode::End: return changeByKey(canvas, maxValue);
    case platform::KeyCode::Delete:
    case platform::KeyCode::Backspace: return changeByKey(canvas, resetValue);
    default: return false;
  }
}

// The frame ends an edit the listener's work cut short (the host closing the editor).
bool Control::changeByKey(Canvas* canvas, float next) {
  // The target is clamped on a scratch basis and the old value put back, so nothing is sent when
  // the clamped value equals the current one, as when Up is pressed at the upper bound.
  float before = value;
  value = next;
  clampValue();
  float changed = value;
  value = before;
  if (changed == before) return true;
  // The key still counts as used when the begin gesture destroyed the control; nothing else is
  // touched then.
  if (!survives(this, [this] { beginEdits(); })) return true;
  value = changed;
  // The end gesture goes out only when the control survived.
  if (notifyListener(canvas)) endEdits();
  return true;
}

void Control::notifyIfMoved(Canvas* canvas, float before) {
  if (value != before) notifyListener(canvas);
}

// A control made without a listener still works; it just has nobody to tell.
bool Control::notifyListener(Canvas* canvas) {
  if (listener == nullptr) return true;
  return survives(this, [this, canvas] { listener->controlChanged(canvas, this); });
}

void Control::drawBitmap(Bitmap* bitmap, Canvas* canvas, Rect dest, Point sourceOrigin) {
  if (transparent) {
    bitmap->blitKeyed(canvas, dest, sourceOrigin);
  } else {
    bitmap->blit(canvas, dest, sourceOrigin);
  }
}

// Retained before the old one is released: handing back the bitmap already held must not free it.
void Control::holdBitmap(Bitmap*& slot, Bitmap* next) {
  if (next) next->retain();
  if (slot) slot->release();
  // Retaining the new bitmap first means that, when next equals slot, the count rises and falls
  // back and the bitmap survives.
  slot = next;
}
