#include <algorithm>
#include <utility>

#include "platform/InputFlags.h"
#include "platform/headless/ScreenWindow.h"
#include "platform/headless/HeadlessObjects.h"

namespace platform {
// The arrow and the six system pointers a frame can ask for, as fixed handles of the display.
struct CursorTag {
  int32_t kind;
};
}  // namespace platform

namespace headless {

namespace {

constexpr int32_t cursorKinds = 7;

// What the windows of a destroyed display talk to until their frames let go of them: nothing shows,
// nothing moves, and destroying a window frees what is left of it.
class ClosedDisplay final : public DisplayServer {
 public:
  platform::NativeWindow createChildWindow(platform::NativeWindow, const char*, int32_t, int32_t,
                                           platform::WindowEvents*) override {
    return nullptr;
  }
  void destroyChildWindow(platform::NativeWindow window) override { delete static_cast<Screen::Window*>(window); }
  Rect screenRect(platform::NativeWindow window) override { return static_cast<Screen::Window*>(window)->rect; }
  uint32_t* windowRow(platform::NativeWindow, int32_t, int32_t&, int32_t&) override { return nullptr; }
  bool acceptDrops(platform::NativeWindow, platform::DropEvents*) override { return false; }
  void capturePointer(platform::NativeWindow) override {}
  void releasePointer(platform::NativeWindow) override {}
  void holdKeyboard(platform::NativeWindow, bool) override {}
  Point cursorPosition() override { return {0, 0}; }
  platform::NativeCursor currentCursor() override { return nullptr; }
  platform::NativeCursor systemCursor(int32_t) override { return nullptr; }
  void showCursor(platform::NativeCursor) override {}
  platform::DisplayScale displayScale() override { return platform::DisplayScale::Normal; }
  uint32_t tickCount() override { return 0; }
  platform::NativeWindow createEditControl(platform::NativeWindow, const Rect&, const char*, platform::TextPlacement,
                                           const platform::FontDescription&, platform::EditControlEvents*) override {
    return nullptr;
  }
  void readEditText(platform::NativeWindow, char*, int32_t) override {}
  uint32_t doubleClickMillis() override { return 500; }
  int32_t trackPopupMenu(platform::NativeMenu, Point, bool) override { return -1; }
};

ClosedDisplay closedDisplay;

}  // namespace

Screen::Screen(int32_t width, int32_t height, Point screenOrigin, DisplayProbe* probe, platform::DisplayScale scale)
    : probe_(probe),
      scale_(scale),
      width_(width),
      height_(height),
      screenOrigin_(screenOrigin),
      pixels_(static_cast<size_t>(width) * static_cast<size_t>(height)),
      root_(new Window(this, probe, {0, 0, width, height}, "", nullptr, emptyRect())),
      cursors_(new platform::CursorTag[cursorKinds]),
      shownCursor_(&cursors_[0]) {
  for (int32_t kind = 0; kind < cursorKinds; kind++) cursors_[kind].kind = kind;
}

// Child windows outlive the screen only as handles their frames still have to destroy: they lose
// the screen and its probe alike, which go with it.
Screen::~Screen() {
  destroyWindows();
  for (Window* child : children_) {
    child->server = &closedDisplay;
    child->probe = nullptr;
  }
}

platform::NativeWindow Screen::window() const { return root_.get(); }

Rect Screen::takeChangedArea() { return std::exchange(changedArea_, emptyRect()); }

uint32_t Screen::pixel(int32_t x, int32_t y) const {
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

Screen::Window* Screen::windowOf(platform::NativeWindow handle) const { return static_cast<Window*>(handle); }

std::vector<platform::NativeWindow> Screen::children() const {
  std::vector<platform::NativeWindow> alive;
  for (Window* child : children_) {
    if (child->alive) alive.push_back(child);
  }
  return alive;
}

Rect Screen::childRect(platform::NativeWindow child) const { return windowOf(child)->rect; }
bool Screen::childAlive(platform::NativeWindow child) const {
  return std::find(children_.begin(), children_.end(), child) != children_.end() && windowOf(child)->alive;
}
std::string Screen::childTitle(platform::NativeWindow child) const { return windowOf(child)->title; }

void Screen::invalidate(const Rect& area) {
  for (Window* child : children_) {
    Rect covered = intersection(area, child->rect);
    if (covered.isEmpty()) continue;
    covered.offsetBy(-child->rect.left, -child->rect.top);
    child->pendingPaint = unite(child->pendingPaint, covered);
  }
}

// The paint a window asked for, delivered as a windowing system would: clipped to the pending area,
// which is empty again once the window has painted.
bool Screen::deliverPaint(Window* child) {
  if (!child->alive || child->events == nullptr || child->pendingPaint.isEmpty()) return false;
  Rect area = std::exchange(child->pendingPaint, emptyRect());
  platform::ContextTag* context = platform::beginWindowPaint(child, area);
  child->events->paintRequested(context, area);
  platform::releaseWindowContext(child, context);
  return true;
}

// A paint may make or destroy windows, so the painting walks a copy of the list; an idle with no
// paint waiting makes none.
int32_t Screen::paintAll() {
  bool waiting = std::any_of(children_.begin(), children_.end(), [](const Window* child) {
    return child->alive && child->events != nullptr && !child->pendingPaint.isEmpty();
  });
  if (!waiting) return 0;
  int32_t painted = 0;
  for (Window* child : std::vector<Window*>(children_)) painted += deliverPaint(child) ? 1 : 0;
  return painted;
}

Screen::Window* Screen::childAt(Point where) const {
  for (auto child = children_.rbegin(); child != children_.rend(); ++child) {
    Window* window = *child;
    Rect r = window->rect;
    if (window->alive && where.x >= r.left && where.x < r.right && where.y >= r.top && where.y < r.bottom) {
      return window;
    }
  }
  return nullptr;
}

bool Screen::pressAt(Point where, int32_t state) {
  return pressAt(where, state, {where.x + screenOrigin_.x, where.y + screenOrigin_.y});
}

bool Screen::pressAt(Point where, int32_t state, Point pointer) {
  Window* window = childAt(where);
  if (window == nullptr) return false;
  pointer_ = pointer;
  pointerState_ = state;
  if (window->events) {
    window->events->buttonPressed({where.x - window->rect.left, where.y - window->rect.top}, state);
  }
  return true;
}

void Screen::pointerTo(Point position, int32_t state) {
  bool wasHeld = (pointerState_ & ButtonLeft) != 0;
  pointer_ = position;
  pointerState_ = state;
  Window* holder = pointerHolder_;
  if (holder == nullptr || holder->events == nullptr) return;
  Point local{position.x - screenOrigin_.x - holder->rect.left, position.y - screenOrigin_.y - holder->rect.top};
  if (wasHeld && (state & ButtonLeft) == 0) {
    holder->events->buttonReleased(local, state);
  } else {
    holder->events->pointerMoved(local, state);
  }
}

bool Screen::wheelAt(Point where, float distance, int32_t state) {
  pointer_ = {where.x + screenOrigin_.x, where.y + screenOrigin_.y};
  pointerState_ = state;
  Window* window = childAt(where);
  if (window == nullptr || window->events == nullptr) return false;
  return window->events->wheelTurned({where.x - window->rect.left, where.y - window->rect.top}, distance, state);
}

platform::NativeWindow Screen::pointerHolder() const { return pointerHolder_; }

// As on a desktop, taking the pointer from another window tells that window it lost it.
void Screen::capturePointer(platform::NativeWindow handle) {
  Window* window = windowOf(handle);
  if (!window->alive) return;
  Window* previous = std::exchange(pointerHolder_, window);
  if (previous && previous != window && previous->events) previous->events->pointerCaptureLost();
}

void Screen::releasePointer(platform::NativeWindow handle) {
  if (pointerHolder_ == windowOf(handle)) pointerHolder_ = nullptr;
}

void Screen::holdKeyboard(platform::NativeWindow handle, bool hold) {
  Window* window = windowOf(handle);
  if (hold && window->alive) {
    keyboardHolder_ = window;
  } else if (!hold && keyboardHolder_ == window) {
    keyboardHolder_ = nullptr;
  }
}

platform::NativeWindow Screen::keyboardHolder() const { return keyboardHolder_; }

bool Screen::pressKey(const platform::KeyEvent& key) {
  if (openEdit() != nullptr) return editKey(key);
  Window* target = keyboardHolder_;
  if (target == nullptr) {
    for (Window* child : children_) {
      if (child->alive && child->events) target = child;
    }
  }
  return target && target->alive && target->events && target->events->keyPressed(key);
}

// The drop goes where the pointer lets go, and the pointer stays there as a dragging program leaves it.
platform::DropEvents* Screen::dropTargetAt(Point where, Point& local) {
  Window* window = childAt(where);
  if (window == nullptr || window->dropEvents == nullptr) return nullptr;
  pointerTo({where.x + screenOrigin_.x, where.y + screenOrigin_.y}, 0);
  local = {where.x - window->rect.left, where.y - window->rect.top};
  return window->dropEvents;
}

bool Screen::takesDrops(platform::NativeWindow child) const {
  return childAlive(child) && windowOf(child)->dropEvents != nullptr;
}

bool Screen::acceptDrops(platform::NativeWindow handle, platform::DropEvents* events) {
  Window* window = windowOf(handle);
  if (!window->alive && events) return false;
  window->dropEvents = events;
  return true;
}

// A window destroyed under a drag loses the pointer first.
void Screen::destroyChild(Window* child) {
  if (!child->alive) return;
  child->alive = false;
  if (keyboardHolder_ == child) keyboardHolder_ = nullptr;
  if (pointerHolder_ == child) {
    pointerHolder_ = nullptr;
    if (child->events) child->events->pointerCaptureLost();
  }
  if (child->events) child->events->windowDestroyed();
}

void Screen::destroyWindows() {
  for (Window* child : std::vector<Window*>(children_)) destroyChild(child);
}

// A new window asks for its first paint, as a visible window does when it is shown.
platform::NativeWindow Screen::createChildWindow(platform::NativeWindow parent, const char* title, int32_t width,
                                                  int32_t height, platform::WindowEvents* events) {
  Window* above = windowOf(parent);
  if (above == nullptr || !above->alive) return nullptr;
  Rect rect{above->rect.left, above->rect.top, above->rect.left + width, above->rect.top + height};
  auto* window = new Window(this, probe_, rect, title ? title : "", events, {0, 0, width, height});
  children_.push_back(window);
  return window;
}

// The window stops reaching its events before it goes, so its destroy message reaches nobody. What
// it covered is painted again by the windows below, as a window system does.
void Screen::destroyChildWindow(platform::NativeWindow handle) {
  Window* window = windowOf(handle);
  if (pointerHolder_ == window) pointerHolder_ = nullptr;
  if (keyboardHolder_ == window) keyboardHolder_ = nullptr;
  window->events = nullptr;
  window->editEvents = nullptr;
  bool wasShown = window->alive;
  window->alive = false;
  children_.erase(std::remove(children_.begin(), children_.end(), window), children_.end());
  if (wasShown) invalidate(window->rect);
  delete window;
}

Rect Screen::screenRect(platform::NativeWindow handle) {
  Rect r = windowOf(handle)->rect;
  r.offsetBy(screenOrigin_.x, screenOrigin_.y);
  return r;
}

uint32_t* Screen::windowRow(platform::NativeWindow handle, int32_t y, int32_t& left, int32_t& right) {
  Window* window = windowOf(handle);
  if (!window->alive || y < 0 || y >= window->rect.height()) return nullptr;
  int32_t screenY = window->rect.top + y;
  if (screenY < 0 || screenY >= height_) return nullptr;
  left = std::max({left, 0, -window->rect.left});
  right = std::min({right, window->rect.width(), width_ - window->rect.left});
  if (left >= right) return nullptr;
  touchedPixels_ += right - left;
  changedArea_ = unite(changedArea_, {window->rect.left + left, screenY, window->rect.left + right, screenY + 1});
  return &pixels_[static_cast<size_t>(screenY) * static_cast<size_t>(width_) +
                  static_cast<size_t>(window->rect.left + left)];
}

platform::NativeCursor Screen::systemCursor(int32_t kind) {
  return kind >= 1 && kind < cursorKinds ? &cursors_[kind] : nullptr;
}

void Screen::showCursor(platform::NativeCursor cursor) {
  if (cursor) shownCursor_ = cursor;
}

}  // namespace headless
