/*
 * Gives views their default behaviour: most virtuals do nothing or only read and write a flag, and
 * refresh paints only when needsRedraw says so. ViewWatch's bookkeeping also lives here. Each
 * watch pushes itself onto its view's singly linked list, and the view's destructor clears every
 * watch's view pointer. A watch unlinks itself only if its view still exists.
 */
#include "toolkit/View.h"

#include "toolkit/Frame.h"
#include "toolkit/ViewWatch.h"

View::View(Rect bounds) : bounds(bounds) {}

View::~View() {
  // The watches keep their nodes but lose the view, so survived() answers false and their
  // destructors skip unlinking through freed memory.
  for (ViewWatch* watch = watches_; watch; watch = watch->next_) watch->view_ = nullptr;
}

// The frame is taken now, so survived() also fails once the view stops naming this frame as its
// owner.
ViewWatch::ViewWatch(View* view) : view_(view), frame_(view->ownerFrame), next_(view->watches_) {
  view->watches_ = this;
}

ViewWatch::~ViewWatch() {
  if (view_ == nullptr) return;
  ViewWatch** link = &view_->watches_;
  while (*link != this) link = &(*link)->next_;
  *link = next_;
}

bool ViewWatch::survived() const { return view_ != nullptr && view_->ownerFrame == frame_; }

void View::paint(Canvas*) {}
// By default the area is ignored and the whole view paints.
void View::paintArea(Canvas* canvas, Rect) { paint(canvas); }
bool View::overlaps(Rect area) { return bounds.overlaps(area); }
void View::onMouseDown(Canvas*, Point) {}

void View::refresh(Canvas* canvas) {
  if (!needsRedraw()) return;
  paint(canvas);
  // Cleared only after painting; a derived markForRedraw may also bring other state in line, as
  // Control's does with drawnValue.
  markForRedraw(false);
}

void View::receiveNotice(View*, const char*) {}
bool View::onDropItems(void**, int32_t, int32_t, Point) { return false; }
bool View::onWheelTurn(Canvas*, Point, float) { return false; }
void View::focusLost(Canvas*) {}
void View::focusGained(Canvas*) {}
bool View::needsRedraw() { return dirty; }
void View::markForRedraw(bool redraw) { dirty = redraw; }
void View::enableMouse(bool enabled) { mouseEnabled = enabled; }
bool View::isMouseEnabled() { return mouseEnabled; }
bool View::containsPoint(Point p) { return bounds.contains(p); }
void View::setTransparent(bool on) { transparent = on; }
bool View::isTransparent() { return transparent; }

void View::setBounds(Rect r) {
  bounds = r;
  // Only this view is marked; the area it left is not repainted here.
  markForRedraw(true);
}

void View::setOwnerFrame(Frame* frame) { ownerFrame = frame; }
void View::setContainer(View* view) { container = view; }
FrameOwner* View::ownerEditor() { return ownerFrame ? ownerFrame->ownerEditor() : nullptr; }
bool View::detachedFrom(View*) { return true; }
bool View::attachedTo(View*) { return true; }

void View::release() {
  if (refCount <= 0) return;
  if (--refCount == 0) delete this;
}

void View::retain() { refCount++; }
int32_t View::retainCount() { return refCount; }
void View::onMouseMoved(Canvas*, Point, int32_t) {}
void View::onMouseUp(Canvas*, Point, int32_t) {}
void View::onMouseCaptureLost() {}
bool View::onKeyDown(Canvas*, const platform::KeyEvent&) { return false; }
