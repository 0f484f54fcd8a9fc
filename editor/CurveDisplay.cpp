/*
 * A control that plots up to two curves and doubles as a two-value drag pad. paint renders the
 * background patch, optional centre line and curves into an offscreen image before copying it in.
 * A left press stores dragStart_ and dragFrom_, and each later move recomputes valueX and valueY
 * from that stored start rather than from the previous move. The arrow keys step the same values
 * directly, each keypress wrapped in begin and end edits of the gesture indices.
 */
#include "editor/CurveDisplay.h"

#include <algorithm>

#include "platform/InputFlags.h"
#include "toolkit/Bitmap.h"
#include "toolkit/Frame.h"
#include "toolkit/OffscreenCanvas.h"
#include "toolkit/ViewWatch.h"

namespace {

// The share of each drag or key step that applies while Shift is held.
constexpr float fineFraction = 0.33333334f;

// A NaN fails the comparison and becomes 0; for example, 1.7 becomes 1 and -0.2 becomes 0.
float withinUnitRange(float v) { return v >= 0.0f ? std::min(v, 1.0f) : 0.0f; }

// Pointer coordinates at the ends of their range would overflow an integer difference.
float pixelsBetween(int32_t from, int32_t to) { return static_cast<float>(to) - static_cast<float>(from); }

}  // namespace

// Offsets are measured from the row at half the height, and every sample starts at half the
// height. A negative width leaves both curves empty.
CurveDisplay::CurveDisplay(Rect bounds, ValueListener* listener, int32_t tag, Bitmap* background, int32_t drawFlags)
    : Control(bounds, listener, tag, background),
      backgroundOrigin{bounds.left, bounds.top},
      plotOrigin{0, bounds.height() / 2},
      sampleCount(bounds.width()),
      curve0(static_cast<size_t>(std::max(bounds.width(), 0)), static_cast<float>(bounds.height() / 2)),
      curve1(curve0),
      drawFlags(drawFlags),
      plotWidth(bounds.width()),
      plotHeight(bounds.height()) {}

void CurveDisplay::setCurveColor(int32_t which, Color color) {
  (which ? curveColor1 : curveColor0) = color;
  markForRedraw(true);
}

// Values are negated because rows grow downward. At height 100, half is 49, so a value of 1 gives
// offset -49, which is row 1 at scale 1. Samples past count keep their previous offsets, and the
// last sample is always pinned to the centre.
void CurveDisplay::setCurve(int32_t which, const float* values, int32_t count) {
  std::vector<float>& target = which ? curve1 : curve0;
  auto half = static_cast<float>(bounds.height() / 2 - 1);
  count = std::min(count, sampleCount);
  for (int32_t i = 0; i < count; i++) target[static_cast<size_t>(i)] = -(half * values[i]);
  if (sampleCount > 0) target.back() = 0.0f;
  markForRedraw(true);
}

void CurveDisplay::setScale(float factor) {
  if (factor == scale) return;
  scale = factor;
  markForRedraw(true);
}

void CurveDisplay::setValueX(float v) { valueX = withinUnitRange(v); }
void CurveDisplay::setValueY(float v) { valueY = withinUnitRange(v); }

void CurveDisplay::setGestureIndices(int32_t indexX, int32_t indexY) {
  gestureIndexX = indexX;
  gestureIndexY = indexY;
}

// Adds one half, truncates toward zero and shifts by the centre row: at height 100 and scale 1, an
// offset of 10.2 gives 10 + 50 = 60.
int32_t CurveDisplay::rowOf(float offset) const { return static_cast<int32_t>(offset * scale + 0.5f) + plotOrigin.y; }

// Drawn off screen and copied in one block, so the curves never flicker over a half-drawn background.
void CurveDisplay::paint(Canvas* canvas) {
  OffscreenCanvas image(ownerFrame, plotWidth, plotHeight, ColorBlack, {bounds.left, bounds.top});
  // backgroundOrigin is the control's own position, so the blit copies only this control's patch
  // of the background.
  if (background) background->blit(&image, {0, 0, plotWidth, plotHeight}, backgroundOrigin);
  if (drawFlags & DrawCentreLine) {
    image.setPenColor(curveColor1);
    image.movePenTo(plotOrigin);
    image.drawLineTo({sampleCount - 1, plotOrigin.y});
  }
  if (drawFlags & DrawCurve1) drawCurve(&image, curve1, curveColor1);
  if (drawFlags & DrawCurve0) drawCurve(&image, curve0, curveColor0);
  image.blitTo(canvas, bounds, {0, 0});
  // Clears the redraw flag once the image is on screen.
  markForRedraw(false);
}

// The last sample is never drawn.
void CurveDisplay::drawCurve(Canvas* canvas, const std::vector<float>& curve, Color color) {
  if (sampleCount < 1) return;
  bool centred = (drawFlags & DrawCentreLine) != 0;
  canvas->setPenColor(color);
  canvas->movePenTo({plotOrigin.x, centred ? plotOrigin.y : rowOf(curve[0])});
  for (int32_t s = 0; s + 1 < sampleCount; s++) canvas->drawLineTo({plotOrigin.x + s, rowOf(curve[static_cast<size_t>(s)])});
  if (centred) canvas->drawLineTo({sampleCount - 1, plotOrigin.y});
}

// One full width or height of movement spans the whole 0 to 1 range. Y is subtracted because
// screen rows grow downward. For example, width 200, a start of 0.2 and 50 pixels to the right
// give 0.45, or about 0.283 with Shift. A frozen axis keeps the current value, not the start.
CurveDisplay::DragValues CurveDisplay::dragValues(DragValues start, Point from, Point to, int32_t buttons) const {
  float stepX = 1.0f / static_cast<float>(plotWidth);
  float stepY = 1.0f / static_cast<float>(plotHeight);
  if (buttons & KeyShift) {
    stepX *= fineFraction;
    stepY *= fineFraction;
  }
  DragValues reached{valueX, valueY};
  if ((buttons & KeyAlt) == 0) reached.x = std::clamp(start.x + stepX * pixelsBetween(from.x, to.x), 0.0f, 1.0f);
  if ((buttons & KeyControl) == 0) reached.y = std::clamp(start.y - stepY * pixelsBetween(from.y, to.y), 0.0f, 1.0f);
  return reached;
}

// The pad moves relative to where the press was, so the press itself changes nothing.
void CurveDisplay::onMouseDown(Canvas* canvas, Point where) {
  if (!isMouseEnabled() || canvas == nullptr) return;
  if ((canvas->mouseButtons() & ButtonLeft) == 0) return;
  dragStart_ = {valueX, valueY};
  dragFrom_ = where;
  beginDrag();
}

void CurveDisplay::onMouseMoved(Canvas* canvas, Point where, int32_t state) {
  if (!isDragging()) return;
  DragValues previous{valueX, valueY};
  DragValues reached = dragValues(dragStart_, dragFrom_, where, state);
  valueX = reached.x;
  valueY = reached.y;
  // The listener hears only about moves that change a value.
  if (valueX != previous.x || valueY != previous.y) notifyListener(canvas);
}

bool CurveDisplay::onKeyDown(Canvas* canvas, const platform::KeyEvent& key) {
  if (!isMouseEnabled()) return false;
  float step = (key.state & KeyShift) ? fineKeyStep : keyStep;
  DragValues next{valueX, valueY};
  switch (key.code) {
    case platform::KeyCode::Left: next.x -= step; break;
    case platform::KeyCode::Right: next.x += step; break;
    case platform::KeyCode::Up: next.y += step; break;
    case platform::KeyCode::Down: next.y -= step; break;
    default: return false;
  }
  next = {withinUnitRange(next.x), withinUnitRange(next.y)};
  // An arrow key that changes nothing is still consumed, with no gesture.
  if (next.x == valueX && next.y == valueY) return true;
  // Stops without touching members if beginning the edits destroys the control.
  if (!survives(this, [this] { beginEdits(); })) return true;
  valueX = next.x;
  valueY = next.y;
  // The edits end only when notifyListener returns true.
  if (notifyListener(canvas)) endEdits();
  return true;
}

void CurveDisplay::beginEdits() { editEachGesture(true); }
void CurveDisplay::endEdits() { editEachGesture(false); }

// The host may close the editor on hearing the first; the frame's close then ends what began.
void CurveDisplay::editEachGesture(bool begin) {
  // The watch is checked before each index, so an editor closed during the first edit stops the
  // second. Negative indices are skipped.
  ViewWatch watch(this);
  for (int32_t index : {gestureIndexX, gestureIndexY}) {
    if (index < 0) continue;
    if (!watch.survived() || ownerFrame == nullptr) return;
    if (begin) {
      ownerFrame->beginParameterEdit(index);
    } else {
      ownerFrame->endParameterEdit(index);
    }
  }
}
