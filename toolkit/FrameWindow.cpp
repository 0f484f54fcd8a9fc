#include "toolkit/FrameWindow.h"

#include "toolkit/Frame.h"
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

void FrameWindow::windowDestroyed() {
  frame_->windowAlive = false;
  frame_->parentWindow = nullptr;
}
