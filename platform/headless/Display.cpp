#include <algorithm>
#include <utility>

#include "platform/DroppedItems.h"
#include "platform/InputFlags.h"
#include "platform/headless/DisplayWindow.h"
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
  void destroyChildWindow(platform::NativeWindow window) override { delete static_cast<Display::Window*>(window); }
  Rect screenRect(platform::NativeWindow window) override { return static_cast<Display::Window*>(window)->rect; }
  uint32_t* windowRow(platform::NativeWindow, int32_t, int32_t&, int32_t&) override { return nullptr; }
  void dispatchOnePendingPaint() override {}
  bool acceptDrops(platform::NativeWindow, platform::DropEvents*) override { return false; }
  void capturePointer(platform::NativeWindow) override {}
  void releasePointer(platform::NativeWindow) override {}
  int32_t mouseButtons() override { return 0; }
  Point cursorPosition() override { return {0, 0}; }
  platform::NativeCursor currentCursor() override { return nullptr; }
  platform::NativeCursor systemCursor(int32_t) override { return nullptr; }
  void showCursor(platform::NativeCursor) override {}
  uint32_t tickCount() override { return 0; }
  void sleep(uint32_t) override {}
  void changeOleBalance(int32_t) override {}
  void watchObjects(const ObjectCounter*) override {}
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

Display::Display(int32_t width, int32_t height, Point screenOrigin, DisplayServer* front)
    : front_(front ? front : this),
      width_(width),
      height_(height),
      screenOrigin_(screenOrigin),
      pixels_(static_cast<size_t>(width) * static_cast<size_t>(height)),
      root_(new Window(front_, {0, 0, width, height}, "", nullptr, emptyRect())),
      cursors_(new platform::CursorTag[cursorKinds]),
      shownCursor_(&cursors_[0]) {
  for (int32_t kind = 0; kind < cursorKinds; kind++) cursors_[kind].kind = kind;
}

// Child windows outlive the display only as handles their frames still have to destroy.
Display::~Display() {
  destroyWindows();
  for (Window* child : children_) child->server = &closedDisplay;
}

platform::NativeWindow Display::window() const { return root_.get(); }

Rect Display::takeChangedArea() { return std::exchange(changedArea_, emptyRect()); }

uint32_t Display::pixel(int32_t x, int32_t y) const {
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

Display::Window* Display::windowOf(platform::NativeWindow handle) const { return static_cast<Window*>(handle); }

std::vector<platform::NativeWindow> Display::children() const {
  std::vector<platform::NativeWindow> alive;
  for (Window* child : children_) {
    if (child->alive) alive.push_back(child);
  }
  return alive;
}

Rect Display::childRect(platform::NativeWindow child) const { return windowOf(child)->rect; }
bool Display::childAlive(platform::NativeWindow child) const {
  return std::find(children_.begin(), children_.end(), child) != children_.end() && windowOf(child)->alive;
}
std::string Display::childTitle(platform::NativeWindow child) const { return windowOf(child)->title; }

void Display::invalidate(const Rect& area) {
  for (Window* child : children_) {
    Rect covered = intersection(area, child->rect);
    if (covered.isEmpty()) continue;
    covered.offsetBy(-child->rect.left, -child->rect.top);
    child->pendingPaint = unite(child->pendingPaint, covered);
  }
}

// The paint a window asked for, delivered as a windowing system would: clipped to the pending area,
// which is empty again once the window has painted.
bool Display::deliverPaint(Window* child) {
  if (!child->alive || child->events == nullptr || child->pendingPaint.isEmpty()) return false;
  Rect area = std::exchange(child->pendingPaint, emptyRect());
  platform::ContextTag* context = platform::beginWindowPaint(child, area);
  child->events->paintRequested(context, area);
  platform::releaseWindowContext(child, context);
  return true;
}

int32_t Display::paintAll() {
  int32_t painted = 0;
  for (Window* child : std::vector<Window*>(children_)) painted += deliverPaint(child) ? 1 : 0;
  return painted;
}

// Paint messages wait in the order the windows were made; one goes per call.
void Display::dispatchOnePendingPaint() {
  for (Window* child : children_) {
    if (deliverPaint(child)) return;
  }
}

Display::Window* Display::childAt(Point where) const {
  for (auto child = children_.rbegin(); child != children_.rend(); ++child) {
    Window* window = *child;
    Rect r = window->rect;
    if (window->alive && where.x >= r.left && where.x < r.right && where.y >= r.top && where.y < r.bottom) {
      return window;
    }
  }
  return nullptr;
}

// The window under the press may be gone once the host has had its idle; only the holder of the
// pointer hears the rest.
bool Display::press(Point where) {
  Window* window = childAt(where);
  if (window == nullptr) return false;
  if (!pointerScript_.empty()) {
    pointer_ = pointerScript_.front();
    pointerScript_.pop_front();
  }
  if (window->events) window->events->buttonPressed({where.x - window->rect.left, where.y - window->rect.top});
  letHostIdle();
  runPointerScript();
  return true;
}

void Display::runPointerScript() {
  while (!pointerScript_.empty()) {
    PointerStep step = pointerScript_.front();
    pointerScript_.pop_front();
    movePointer(step);
    letHostIdle();
  }
}

void Display::letHostIdle() {
  if (hostIdle_) hostIdle_();
}

void Display::movePointer(PointerStep step) {
  bool wasHeld = (pointer_.buttons & ButtonLeft) != 0;
  pointer_ = step;
  Window* holder = pointerHolder_;
  if (holder == nullptr || holder->events == nullptr) return;
  Point local{step.position.x - screenOrigin_.x - holder->rect.left, step.position.y - screenOrigin_.y - holder->rect.top};
  if (wasHeld && (step.buttons & ButtonLeft) == 0) {
    holder->events->buttonReleased(local, step.buttons);
  } else {
    holder->events->pointerMoved(local, step.buttons);
  }
}

platform::NativeWindow Display::pointerHolder() const { return pointerHolder_; }

// As on a desktop, taking the pointer from another window tells that window it lost it.
void Display::capturePointer(platform::NativeWindow handle) {
  Window* window = windowOf(handle);
  if (!window->alive) return;
  Window* previous = std::exchange(pointerHolder_, window);
  if (previous && previous != window && previous->events) previous->events->pointerCaptureLost();
}

void Display::releasePointer(platform::NativeWindow handle) {
  if (pointerHolder_ == windowOf(handle)) pointerHolder_ = nullptr;
}

// The drop goes where the pointer lets go, and the window reads the pointer to learn where that is.
platform::DropEvents* Display::dropTargetAt(Point where) {
  Window* window = childAt(where);
  if (window == nullptr || window->dropEvents == nullptr) return nullptr;
  placePointer({where.x + screenOrigin_.x, where.y + screenOrigin_.y});
  return window->dropEvents;
}

bool Display::dropFiles(Point where, const std::vector<std::string>& paths) {
  platform::DropEvents* target = dropTargetAt(where);
  if (target == nullptr) return false;
  platform::DroppedFiles files;
  for (const std::string& path : paths) files.add(path.c_str());
  return files.deliverTo(target);
}

// The text travels in a block that holds it and its terminating zero, as a dragging program on
// Windows hands it over.
bool Display::dropText(Point where, const std::string& text) {
  platform::DropEvents* target = dropTargetAt(where);
  if (target == nullptr) return false;
  return platform::DroppedText(text.c_str(), text.size() + 1).deliverTo(target);
}

bool Display::acceptsDrops(platform::NativeWindow child) const {
  return childAlive(child) && windowOf(child)->dropEvents != nullptr;
}

bool Display::acceptDrops(platform::NativeWindow handle, platform::DropEvents* events) {
  Window* window = windowOf(handle);
  if (!window->alive && events) return false;
  window->dropEvents = events;
  return true;
}

// A window destroyed under a drag loses the pointer first.
void Display::destroyChild(Window* child) {
  if (!child->alive) return;
  child->alive = false;
  if (pointerHolder_ == child) {
    pointerHolder_ = nullptr;
    if (child->events) child->events->pointerCaptureLost();
  }
  if (child->events) child->events->windowDestroyed();
}

void Display::destroyWindows() {
  for (Window* child : std::vector<Window*>(children_)) destroyChild(child);
}

// A new window asks for its first paint, as a visible window does when it is shown.
platform::NativeWindow Display::createChildWindow(platform::NativeWindow parent, const char* title, int32_t width,
                                                  int32_t height, platform::WindowEvents* events) {
  Window* above = windowOf(parent);
  if (above == nullptr || !above->alive) return nullptr;
  Rect rect{above->rect.left, above->rect.top, above->rect.left + width, above->rect.top + height};
  auto* window = new Window(front_, rect, title ? title : "", events, {0, 0, width, height});
  children_.push_back(window);
  return window;
}

// The window stops reaching its events before it goes, so its destroy message reaches nobody. What
// it covered is painted again by the windows below, as a window system does.
void Display::destroyChildWindow(platform::NativeWindow handle) {
  Window* window = windowOf(handle);
  if (pointerHolder_ == window) pointerHolder_ = nullptr;
  window->events = nullptr;
  window->editEvents = nullptr;
  bool wasShown = window->alive;
  window->alive = false;
  children_.erase(std::remove(children_.begin(), children_.end(), window), children_.end());
  if (wasShown) invalidate(window->rect);
  delete window;
}

Rect Display::screenRect(platform::NativeWindow handle) {
  Rect r = windowOf(handle)->rect;
  r.offsetBy(screenOrigin_.x, screenOrigin_.y);
  return r;
}

uint32_t* Display::windowRow(platform::NativeWindow handle, int32_t y, int32_t& left, int32_t& right) {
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

void Display::scriptPointer(std::vector<PointerStep> steps) { pointerScript_.assign(steps.begin(), steps.end()); }

void Display::placePointer(Point position, int32_t buttons) {
  pointerScript_.clear();
  movePointer({position, buttons});
}

int32_t Display::mouseButtons() { return pointer_.buttons; }

Point Display::cursorPosition() { return pointer_.position; }

platform::NativeCursor Display::systemCursor(int32_t kind) {
  return kind >= 1 && kind < cursorKinds ? &cursors_[kind] : nullptr;
}

void Display::showCursor(platform::NativeCursor cursor) {
  if (cursor) shownCursor_ = cursor;
}

void Display::sleep(uint32_t millis) {
  ticks_ += millis;
  sleptMillis_ += millis;
}

void Display::watchObjects(const ObjectCounter* counter) {
  if (std::find(counters_.begin(), counters_.end(), counter) == counters_.end()) counters_.push_back(counter);
}

int32_t Display::watchedLiveObjects() const {
  int32_t live = 0;
  for (const ObjectCounter* counter : counters_) live += counter->liveObjects();
  return live;
}

}  // namespace headless
