#include "toolkit/FrameWindow.h"

#include "toolkit/Frame.h"
#include "toolkit/MenuItemPainter.h"
#include "toolkit/WindowCanvas.h"

void FrameWindow::paintRequested(platform::NativeContext context, const Rect& area) {
  Canvas canvas(frame_, context, frame_->window);
  frame_->paintArea(&canvas, area);
}

// All three buttons take this path; the pressed view reads which are down from the canvas.
void FrameWindow::buttonPressed(Point where) {
  WindowCanvas canvas(frame_, frame_->window);
  frame_->onMouseDown(canvas.get(), where);
}

// The pointer passing over the window outside a drag reaches nobody, so it costs no canvas.
void FrameWindow::pointerMoved(Point where, int32_t state) {
  if (frame_->pointerHolder() == nullptr) return;
  WindowCanvas canvas(frame_, frame_->window);
  frame_->onMouseMoved(canvas.get(), where, state);
}

void FrameWindow::buttonReleased(Point where, int32_t state) {
  if (frame_->pointerHolder() == nullptr) return;
  WindowCanvas canvas(frame_, frame_->window);
  frame_->onMouseUp(canvas.get(), where, state);
}

void FrameWindow::pointerCaptureLost() { frame_->onMouseCaptureLost(); }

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
  return true;
}

bool FrameWindow::drawMenuItem(intptr_t itemData, int32_t itemIndex, int32_t state, platform::NativeContext context,
                               const Rect& itemRect) {
  MenuItemPainter* painter = frame_->menuItemPainter;
  if (painter == nullptr || frame_->focusView() == nullptr) return false;
  Canvas canvas(frame_, context, nullptr);
  painter->drawItem(itemData, itemIndex, state, &canvas, itemRect);
  return true;
}

// The drop lands where the pointer is when the dragging program lets go, whatever position the
// windowing system reported while the data moved over the window.
bool FrameWindow::dropItems(void** items, int32_t count, int32_t kind) {
  Point where{0, 0};
  frame_->mousePosition(where);
  return frame_->onDropItems(items, count, kind, where);
}
