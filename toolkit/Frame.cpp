#include "toolkit/Frame.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/InputFlags.h"
#include "toolkit/Bitmap.h"
#include "toolkit/ViewWatch.h"
#include "toolkit/WindowCanvas.h"

namespace {

constexpr int32_t viewListStep = 10;
// The focus ring: a logical pixel wide, a logical pixel clear of the view, in a colour no control of
// the panel shows, so it reads on the dark wells and the light face alike.
constexpr int32_t focusRingGap = 1;
constexpr int32_t focusRingWidth = 1;
constexpr Color focusRingColor{255, 170, 0, 0};

}  // namespace

Frame::Frame(Rect bounds, platform::NativeWindow parent, FrameOwner* editor)
    : View(bounds), editor(editor), parentWindow(parent), displayScale(platform::displayScaleOf(parent)) {
  platform::initializeOle(parent);
  createChildWindow(parent);
}

// A drag still going ends first, while the views and the editor it reports to are all there; so do
// edits the host heard begin and no drag will end (the frame was closed in the middle of a gesture).
Frame::~Frame() {
  if (keyFocus_ && window) platform::holdKeyboard(window, false);
  keyFocus_ = nullptr;
  endPointerHold();
  endOpenEdits();
  setPointer(PointerDefault);
  setDropEnabled(false);
  detachAllViews(true);
  if (background) background->release();
  platform::uninitializeOle(window ? window : parentWindow);
  if (window) platform::destroyFrameWindow(window);
}

bool Frame::createChildWindow(platform::NativeWindow parent) {
  if (parent == nullptr) return false;
  Rect onDevice = platform::deviceRect(bounds, displayScale);
  window = platform::createFrameWindow(parent, onDevice.width(), onDevice.height(), &windowEvents_);
  setDropEnabled(true);
  return true;
}

// A failed registration is reported and leaves drop disabled, so that a later attempt can try again.
bool Frame::setDropEnabled(bool enabled) {
  if (enabled == dropEnabled) return true;
  if (window == nullptr) return false;
  if (enabled) {
    if (!platform::registerDropTarget(window, &windowEvents_)) return false;
  } else {
    platform::revokeDropTarget(window);
  }
  dropEnabled = enabled;
  return true;
}

void Frame::paint(Canvas* canvas) {
  firstPaintPending = false;
  if (background) background->blit(canvas, {0, 0, background->width(), background->height()}, {0, 0});
  for (int32_t i = 0; i < viewCount_; i++) views[i]->paint(canvas);
  if (modalView_) modalView_->paint(canvas);
  paintFocusRing(canvas);
}

void Frame::paintArea(Canvas* canvas, Rect area) {
  firstPaintPending = false;
  if (background) background->blit(canvas, area, {area.left, area.top});
  for (int32_t i = 0; i < viewCount_; i++) {
    if (views[i]->overlaps(area)) views[i]->paintArea(canvas, area);
  }
  if (modalView_ && modalView_->overlaps(area)) modalView_->paint(canvas);
  if (ringShown_ && keyFocus_ && platform::logicalCover(focusRingRect(keyFocus_), displayScale).overlaps(area)) {
    paintFocusRing(canvas);
  }
}

void Frame::refresh(Canvas* canvas) {
  if (!windowAlive) return;
  if (modalView_) {
    modalView_->refresh(canvas);
  } else if (needsRedraw()) {
    paint(canvas);
    markForRedraw(false);
  } else {
    for (int32_t i = 0; i < viewCount_; i++) views[i]->refresh(canvas);
  }
}

bool Frame::anyRedrawPending() {
  if (modalView_ || needsRedraw()) return true;
  for (int32_t i = 0; i < viewCount_; i++) {
    if (views[i]->needsRedraw()) return true;
  }
  return false;
}

void Frame::idleRefresh() {
  if (window == nullptr || !windowAlive || firstPaintPending || !anyRedrawPending()) return;
  WindowCanvas canvas(this, window);
  refresh(canvas.get());
}

void Frame::repaint(View* view) {
  if (window == nullptr) return;
  WindowCanvas canvas(this, window);
  if (view && holdsView(view)) {
    view->paint(canvas.get());
  } else {
    paint(canvas.get());
  }
}

// focusView still names the view while it hears focusLost; the text field relies on that. False when
// the frame did not survive what the view did (a text stored, and the host closing the editor).
bool Frame::loseFocus() {
  if (focusView_ == nullptr) return true;
  if (!survives(this, [this] { focusView_->focusLost(nullptr); })) return false;
  focusView_ = nullptr;
  return true;
}

View* Frame::topmostEnabledViewAt(Point where) {
  for (int32_t i = viewCount_ - 1; i >= 0; i--) {
    if (views[i]->isMouseEnabled() && views[i]->containsPoint(where)) return views[i];
  }
  return nullptr;
}

// A press while a view holds the pointer belongs to that view's drag, which ignores it. The
// keyboard focus moves before the view hears the press, whose handling may not return soon (a menu).
void Frame::onMouseDown(Canvas* canvas, Point where) {
  if (pointerHolder_ || !loseFocus()) return;
  if (modalView_) {
    if (modalView_->containsPoint(where)) modalView_->onMouseDown(canvas, where);
    return;
  }
  View* hit = topmostEnabledViewAt(where);
  ringShown_ = false;
  setKeyFocus(hit && focusable(hit) ? hit : nullptr);
  if (hit) hit->onMouseDown(canvas, where);
}

void Frame::setFocusOrder(std::vector<View*> order) {
  auto held = std::find(focusOrder_.begin(), focusOrder_.end(), keyFocus_);
  size_t place = static_cast<size_t>(held - focusOrder_.begin());
  focusOrder_ = std::move(order);
  if (keyFocus_ == nullptr || focusable(keyFocus_)) return;
  setKeyFocus(place < focusOrder_.size() && focusable(focusOrder_[place]) ? focusOrder_[place] : nullptr);
}

bool Frame::focusable(View* view) {
  return view && holdsView(view) && view->isMouseEnabled() &&
         std::find(focusOrder_.begin(), focusOrder_.end(), view) != focusOrder_.end();
}

void Frame::setKeyFocus(View* view) {
  if (view == keyFocus_) return;
  View* previous = std::exchange(keyFocus_, view);
  if (window && (previous == nullptr) != (view == nullptr)) platform::holdKeyboard(window, view != nullptr);
  if (previous) repaintRingArea(previous);
  if (view) repaintRingArea(view);
}

// Without a focus, Tab starts at the first view and Shift+Tab at the last.
View* Frame::nextInFocusOrder(bool backwards) {
  auto count = static_cast<int32_t>(focusOrder_.size());
  auto held = std::find(focusOrder_.begin(), focusOrder_.end(), keyFocus_);
  int32_t at = held == focusOrder_.end() ? (backwards ? count : -1) : static_cast<int32_t>(held - focusOrder_.begin());
  for (int32_t step = 1; step <= count; step++) {
    int32_t index = ((at + (backwards ? -step : step)) % count + count) % count;
    if (focusable(focusOrder_[static_cast<size_t>(index)])) return focusOrder_[static_cast<size_t>(index)];
  }
  return nullptr;
}

// A modal view keeps the keys from the panel under it.
bool Frame::pressKey(const platform::KeyEvent& key) {
  if (modalView_ || pointerHolder_ || !windowAlive) return false;
  bool plain = (key.state & (KeyControl | KeyAlt)) == 0;
  if (key.code == platform::KeyCode::Tab && plain) {
    View* next = nextInFocusOrder((key.state & KeyShift) != 0);
    if (next == nullptr) return false;
    setKeyFocus(next);
    showFocusRing();
    return true;
  }
  if (keyFocus_ == nullptr) return false;
  if (key.code == platform::KeyCode::Escape && plain) {
    setKeyFocus(nullptr);
    return true;
  }
  ViewWatch watch(this);
  bool used;
  {
    WindowCanvas canvas(this, window);
    used = keyFocus_->onKeyDown(canvas.get(), key);
  }
  if (used && watch.survived()) showFocusRing();
  return used;
}

// A focus the pointer gave shows no ring until the keyboard is used, so that working with the mouse
// alone changes no picture beyond what the controls show.
void Frame::showFocusRing() {
  if (ringShown_ || keyFocus_ == nullptr) return;
  ringShown_ = true;
  repaintRingArea(keyFocus_);
}

Rect Frame::focusRingRect(View* view) const {
  constexpr int32_t margin = focusRingGap + focusRingWidth;
  return platform::deviceRect({view->bounds.left - margin, view->bounds.top - margin, view->bounds.right + margin,
                               view->bounds.bottom + margin},
                              displayScale);
}

// Four bars of whole device pixels, so the ring is as sharp at every scale as at the normal one.
void Frame::paintFocusRing(Canvas* canvas) {
  if (!ringShown_ || keyFocus_ == nullptr || modalView_ || canvas == nullptr || canvas->deviceContext == nullptr) return;
  Rect outer = focusRingRect(keyFocus_);
  int32_t width = platform::devicePixels(focusRingWidth, displayScale);
  platform::NativeBrush brush = platform::createSolidBrush(focusRingColor.nativeValue());
  if (brush == nullptr) return;
  platform::fillRect(canvas->deviceContext, {outer.left, outer.top, outer.right, outer.top + width}, brush);
  platform::fillRect(canvas->deviceContext, {outer.left, outer.bottom - width, outer.right, outer.bottom}, brush);
  platform::fillRect(canvas->deviceContext, {outer.left, outer.top + width, outer.left + width, outer.bottom - width},
                     brush);
  platform::fillRect(canvas->deviceContext,
                     {outer.right - width, outer.top + width, outer.right, outer.bottom - width}, brush);
  platform::deleteObject(brush);
}

void Frame::repaintRingArea(View* view) {
  if (window == nullptr || !windowAlive || firstPaintPending) return;
  WindowCanvas canvas(this, window);
  paintArea(canvas.get(), platform::logicalCover(focusRingRect(view), displayScale));
}

void Frame::capturePointer(View* view) {
  if (pointerHolder_ != view) endPointerHold();
  pointerHolder_ = view;
  if (window) platform::capturePointer(window);
}

void Frame::onMouseMoved(Canvas* canvas, Point where, int32_t state) {
  if (pointerHolder_) pointerHolder_->onMouseMoved(canvas, where, state);
}

// Drags follow the left button: another one going up is only a change of state on the way.
void Frame::onMouseUp(Canvas* canvas, Point where, int32_t state) {
  if (pointerHolder_ == nullptr) return;
  if (state & ButtonLeft) {
    pointerHolder_->onMouseMoved(canvas, where, state);
    return;
  }
  View* holder = std::exchange(pointerHolder_, nullptr);
  if (window) platform::releasePointer(window);
  holder->onMouseUp(canvas, where, state);
}

void Frame::onMouseCaptureLost() { endPointerHold(); }

// The hold is cleared before the window lets go, so the loss that letting go may report finds none.
void Frame::endPointerHold() {
  View* holder = std::exchange(pointerHolder_, nullptr);
  if (holder == nullptr) return;
  if (window) platform::releasePointer(window);
  holder->onMouseCaptureLost();
}

bool Frame::onWheelTurn(Canvas* canvas, Point, float distance) {
  Point where{0, 0};
  mousePosition(where);
  return turnWheelAt(canvas, where, distance);
}

bool Frame::turnWheelAt(Canvas* canvas, Point where, float distance) {
  View* view = viewAt(where);
  if (view == nullptr) return false;
  if (canvas) return view->onWheelTurn(canvas, where, distance);
  WindowCanvas temporary(this, window);
  return view->onWheelTurn(temporary.get(), where, distance);
}

bool Frame::onDropItems(void** items, int32_t count, int32_t kind, Point where) {
  if (modalView_ || focusView_) return false;
  ViewWatch watch(this);
  for (int32_t i = viewCount_ - 1; i >= 0; i--) {
    View* view = views[i];
    if (view->isMouseEnabled() && view->bounds.contains(where) && view->onDropItems(items, count, kind, where)) {
      return true;
    }
    if (!watch.survived()) return false;
  }
  return false;
}

FrameOwner* Frame::ownerEditor() { return editor; }

bool Frame::appendView(View* view) {
  if (viewCount_ == viewCapacity) {
    void* grown = std::realloc(views, sizeof(View*) * static_cast<size_t>(viewCapacity + viewListStep));
    if (grown == nullptr) return false;
    views = static_cast<View**>(grown);
    viewCapacity += viewListStep;
  }
  views[viewCount_++] = view;
  view->setOwnerFrame(this);
  view->attachedTo(this);
  return true;
}

bool Frame::detachView(View* view, bool andRelease) {
  for (int32_t i = 0; i < viewCount_; i++) {
    if (views[i] != view) continue;
    if (pointerHolder_ == view && !survives(this, [this] { endPointerHold(); })) return true;
    if (focusView_ == view) focusView_ = nullptr;
    if (keyFocus_ == view) setKeyFocus(nullptr);
    letGo(view, andRelease);
    for (int32_t j = i + 1; j < viewCount_; j++) views[j - 1] = views[j];
    viewCount_--;
    break;
  }
  return true;
}

bool Frame::detachAllViews(bool andRelease) {
  if (!survives(this, [this] { endPointerHold(); })) return true;
  focusView_ = nullptr;
  setKeyFocus(nullptr);
  if (views == nullptr) return true;
  for (int32_t i = 0; i < viewCount_; i++) letGo(views[i], andRelease);
  std::free(views);
  views = nullptr;
  viewCount_ = 0;
  viewCapacity = 0;
  return true;
}

// A view leaving the frame loses the focus with it without hearing focusLost: what the user was
// typing there is dropped, not stored, since only Enter or the user moving the focus stores it.
void Frame::letGo(View* view, bool andRelease) {
  view->detachedFrom(this);
  view->setOwnerFrame(nullptr);
  if (andRelease) view->release();
}

bool Frame::holdsView(View* view) {
  for (int32_t i = 0; i < viewCount_; i++) {
    if (views[i] == view) return true;
  }
  return false;
}

int32_t Frame::viewCount() { return viewCount_; }

View* Frame::viewAt(int32_t index) { return index >= 0 && index < viewCount_ ? views[index] : nullptr; }

uint32_t Frame::tickCount() { return editor ? editor->currentTicks() : 0; }

int32_t Frame::knobModeSetting() { return editor ? editor->knobMode() : 0; }

void Frame::setBackgroundBitmap(Bitmap* bitmap) {
  if (bitmap) bitmap->retain();
  if (background) background->release();
  background = bitmap;
}

int32_t Frame::assignModalView(View* view) {
  if (view && modalView_) return 0;
  if (modalView_) modalView_->detachedFrom(this);
  modalView_ = view;
  if (view) view->attachedTo(this);
  return 1;
}

void Frame::moveFocusTo(View* view) {
  View* previous = focusView_;
  focusView_ = view;
  if (previous) previous->focusLost(nullptr);
}

void Frame::beginParameterEdit(int32_t index) {
  openEdits_.push_back(index);
  if (editor) editor->beginParameterEdit(index);
}

// Struck off before the host hears it: a host that closes the editor there finds it ended already.
void Frame::endParameterEdit(int32_t index) {
  auto open = std::find(openEdits_.begin(), openEdits_.end(), index);
  if (open == openEdits_.end()) return;
  openEdits_.erase(open);
  if (editor) editor->endParameterEdit(index);
}

void Frame::endOpenEdits() {
  while (!openEdits_.empty()) endParameterEdit(openEdits_.back());
}

View* Frame::viewAt(Point where) {
  for (int32_t i = viewCount_ - 1; i >= 0; i--) {
    if (views[i]->bounds.contains(where)) return views[i];
  }
  return nullptr;
}

bool Frame::mousePosition(Point& out) {
  out = platform::logicalPoint(platform::pointerInWindow(window), displayScale);
  return true;
}

void Frame::setPointer(int32_t kind) {
  if (defaultPointer == nullptr) defaultPointer = platform::currentCursor(window);
  if (kind == PointerDefault) {
    platform::showCursor(window, defaultPointer);
  } else if (kind >= PointerBusy && kind <= PointerResizeNWSE) {
    platform::showCursor(window, platform::systemCursor(window, kind));
  }
}
