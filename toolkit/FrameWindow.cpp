#include "toolkit/FrameWindow.h"

#include "toolkit/Frame.h"
#include "toolkit/MenuItemPainter.h"
#include "toolkit/WindowCanvas.h"

namespace {

// No screen is this large; a position beyond it (a window system may report anything while a drag
// leaves the window) is taken at the edge, so the views' pixel arithmetic never overflows.
constexpr int32_t farthestPixel = 1 << 24;

int32_t withinReach(int32_t coordinate) {
  return coordinate < -farthestPixel ? -farthestPixel : (coordinate > farthestPixel ? farthestPixel : coordinate);
}

Point withinReach(Point where) { return {withinReach(where.x), withinReach(where.y)}; }

}  // namespace

Point FrameWindow::logical(Point device) const {
  return platform::logicalPoint(withinReach(device), frame_->displayScale);
}

void FrameWindow::paintRequested(platform::NativeContext context, const Rect& area) {
  Canvas canvas(frame_, context, frame_->window);
  frame_->paintArea(&canvas, platform::logicalCover(area, frame_->displayScale));
}

// All three buttons take this path; the pressed view reads which are down from the canvas, which
// answers with the state the press brought.
void FrameWindow::buttonPressed(Point where, int32_t state) {
  frame_->pointerState = state;
  WindowCanvas canvas(frame_, frame_->window);
  frame_->onMouseDown(canvas.get(), logical(where));
}

// The pointer passing over the window outside a drag reaches nobody, so it costs no canvas.
void FrameWindow::pointerMoved(Point where, int32_t state) {
  frame_->pointerState = state;
  if (frame_->pointerHolder() == nullptr) return;
  WindowCanvas canvas(frame_, frame_->window);
  frame_->onMouseMoved(canvas.get(), logical(where), state);
}

void FrameWindow::buttonReleased(Point where, int32_t state) {
  frame_->pointerState = state;
  if (frame_->pointerHolder() == nullptr) return;
  WindowCanvas canvas(frame_, frame_->window);
  frame_->onMouseUp(canvas.get(), logical(where), state);
}

bool FrameWindow::wheelTurned(Point where, float distance, int32_t state) {
  frame_->pointerState = state;
  return frame_->turnWheelAt(nullptr, logical(where), distance);
}

void FrameWindow::pointerCaptureLost() { frame_->onMouseCaptureLost(); }

bool FrameWindow::keyPressed(const platform::KeyEvent& key) {
  frame_->pointerState = key.state;
  return frame_->pressKey(key);
}

void FrameWindow::windowDestroyed() {
  frame_->windowAlive = false;
  frame_->parentWindow = nullptr;
}

// Only while a popup menu with a painter of its own is open; any other item is the system's.
bool FrameWindow::measureMenuItem(intptr_t itemData, Point& size) {
  MenuItemPainter* painter = frame_->menuItemPainter;
  if (painter == nullptr || frame_->focusView() == nullptr) return false;
  WindowCanvas canvas(frame_, frame_->window);
  painter->measureItem(itemData, canvas.get(), size);
  size = platform::devicePoint(size, frame_->displayScale);
  return true;
}

bool FrameWindow::drawMenuItem(intptr_t itemData, int32_t itemIndex, int32_t state, platform::NativeContext context,
                               const Rect& itemRect) {
  MenuItemPainter* painter = frame_->menuItemPainter;
  if (painter == nullptr || frame_->focusView() == nullptr) return false;
  Canvas canvas(frame_, context, nullptr);
  painter->drawItem(itemData, itemIndex, state, &canvas, platform::logicalCover(itemRect, frame_->displayScale));
  return true;
}

bool FrameWindow::dropItems(void** items, int32_t count, int32_t kind, Point where, int32_t state) {
  frame_->pointerState = state;
  return frame_->onDropItems(items, count, kind, logical(where));
}
