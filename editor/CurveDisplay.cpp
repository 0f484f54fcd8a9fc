#include "editor/CurveDisplay.h"

#include <algorithm>

#include "platform/InputFlags.h"
#include "toolkit/Bitmap.h"
#include "toolkit/Frame.h"
#include "toolkit/OffscreenCanvas.h"

namespace {

constexpr float fineFraction = 0.33333334f;

// Begins the edit gestures of both parameters and ends them however the drag is left.
class TwoParameterGesture {
 public:
  TwoParameterGesture(Frame* frame, int32_t first, int32_t second) : frame_(frame), first_(first), second_(second) {
    each(&Frame::beginParameterEdit);
  }
  ~TwoParameterGesture() { each(&Frame::endParameterEdit); }
  TwoParameterGesture(const TwoParameterGesture&) = delete;
  TwoParameterGesture& operator=(const TwoParameterGesture&) = delete;

 private:
  void each(void (Frame::*edit)(int32_t)) {
    if (frame_ == nullptr) return;
    if (first_ >= 0) (frame_->*edit)(first_);
    if (second_ >= 0) (frame_->*edit)(second_);
  }
  Frame* frame_;
  int32_t first_;
  int32_t second_;
};

}  // namespace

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

void CurveDisplay::setGestureIndices(int32_t indexX, int32_t indexY) {
  gestureIndexX = indexX;
  gestureIndexY = indexY;
}

int32_t CurveDisplay::rowOf(float offset) const { return static_cast<int32_t>(offset * scale + 0.5f) + plotOrigin.y; }

// Drawn off screen and copied in one block, so the curves never flicker over a half-drawn background.
void CurveDisplay::paint(Canvas* canvas) {
  OffscreenCanvas image(ownerFrame, plotWidth, plotHeight, ColorBlack);
  if (background) background->blit(&image, {0, 0, plotWidth, plotHeight}, backgroundOrigin);
  if (drawFlags & DrawCentreLine) {
    image.setPenColor(curveColor1);
    image.movePenTo(plotOrigin);
    image.drawLineTo({sampleCount - 1, plotOrigin.y});
  }
  if (drawFlags & DrawCurve1) drawCurve(&image, curve1, curveColor1);
  if (drawFlags & DrawCurve0) drawCurve(&image, curve0, curveColor0);
  image.blitTo(canvas, bounds, {0, 0});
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

CurveDisplay::DragValues CurveDisplay::dragValues(DragValues start, Point from, Point to, int32_t buttons) const {
  float stepX = 1.0f / static_cast<float>(plotWidth);
  float stepY = 1.0f / static_cast<float>(plotHeight);
  if (buttons & KeyShift) {
    stepX *= fineFraction;
    stepY *= fineFraction;
  }
  DragValues reached{valueX, valueY};
  if ((buttons & KeyAlt) == 0) reached.x = std::clamp(start.x + stepX * static_cast<float>(to.x - from.x), 0.0f, 1.0f);
  if ((buttons & KeyControl) == 0) {
    reached.y = std::clamp(start.y - stepY * static_cast<float>(to.y - from.y), 0.0f, 1.0f);
  }
  return reached;
}

void CurveDisplay::onMouseDown(Canvas* canvas, Point where) {
  if (!isMouseEnabled() || canvas == nullptr) return;
  int32_t buttons = canvas->mouseButtons();
  if ((buttons & ButtonLeft) == 0) return;
  TwoParameterGesture gesture(ownerFrame, gestureIndexX, gestureIndexY);
  const DragValues start{valueX, valueY};
  const Point from = where;
  do {
    DragValues previous{valueX, valueY};
    canvas->mousePosition(where);
    DragValues reached = dragValues(start, from, where, buttons);
    valueX = reached.x;
    valueY = reached.y;
    if ((valueX != previous.x || valueY != previous.y) && listener) listener->controlChanged(canvas, this);
    pumpIdle();
    buttons = canvas->mouseButtons();
  } while (buttons & ButtonLeft);
}
