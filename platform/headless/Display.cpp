#include <algorithm>
#include <utility>

#include "platform/NativeObjectCount.h"
#include "platform/headless/HeadlessDisplay.h"
#include "platform/headless/HeadlessObjects.h"

namespace headless {

struct DisplayState {
  platform::DisplayWindow screen;
  platform::WindowTag root;
};

namespace {

using platform::WindowTag;

std::vector<platform::DisplayWindow*>& openDisplays() {
  static std::vector<platform::DisplayWindow*> displays;
  return displays;
}

void destroyChild(WindowTag* child) {
  if (!child->alive) return;
  child->alive = false;
  platform::countNativeObjectFreed();
  if (child->events) child->events->windowDestroyed();
}

// The paint a window asked for, delivered as a windowing system would: clipped to the pending area,
// which is empty again once the window has painted.
bool deliverPaint(WindowTag* child) {
  if (!child->alive || child->events == nullptr || platform::isEmpty(child->pendingPaint)) return false;
  Rect area = std::exchange(child->pendingPaint, platform::emptyRect());
  platform::ContextTag* context = platform::beginWindowPaint(child, area);
  child->events->paintRequested(context, area);
  platform::releaseWindowContext(child, context);
  return true;
}

}  // namespace

Display::Display(int32_t width, int32_t height, Point screenOrigin) : state_(new DisplayState) {
  state_->screen = {width, height, screenOrigin, std::vector<uint32_t>(static_cast<size_t>(width * height)), {}};
  state_->root = {&state_->screen, {0, 0, width, height}, "", nullptr, platform::emptyRect(), true};
  openDisplays().push_back(&state_->screen);
}

// Child windows outlive the display only as handles their frames still have to destroy.
Display::~Display() {
  destroyWindows();
  for (WindowTag* child : state_->screen.children) child->display = nullptr;
  auto& displays = openDisplays();
  displays.erase(std::remove(displays.begin(), displays.end(), &state_->screen), displays.end());
}

platform::NativeWindow Display::window() const { return &state_->root; }

uint32_t Display::pixel(int32_t x, int32_t y) const {
  return state_->screen.pixels[static_cast<size_t>(y * state_->screen.width + x)];
}

std::vector<platform::NativeWindow> Display::children() const {
  std::vector<platform::NativeWindow> alive;
  for (WindowTag* child : state_->screen.children) {
    if (child->alive) alive.push_back(child);
  }
  return alive;
}

void Display::invalidate(const Rect& area) {
  for (WindowTag* child : state_->screen.children) {
    Rect covered = platform::intersection(area, child->rect);
    if (platform::isEmpty(covered)) continue;
    covered.offsetBy(-child->rect.left, -child->rect.top);
    child->pendingPaint = platform::unite(child->pendingPaint, covered);
  }
}

int32_t Display::paintAll() {
  int32_t painted = 0;
  for (WindowTag* child : std::vector<WindowTag*>(state_->screen.children)) painted += deliverPaint(child) ? 1 : 0;
  return painted;
}

bool Display::press(Point where) {
  auto& children = state_->screen.children;
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    WindowTag* window = *child;
    Rect r = window->rect;
    if (!window->alive || where.x < r.left || where.x >= r.right || where.y < r.top || where.y >= r.bottom) continue;
    if (window->events) window->events->buttonPressed({where.x - r.left, where.y - r.top});
    return true;
  }
  return false;
}

void Display::destroyWindows() {
  for (WindowTag* child : std::vector<WindowTag*>(state_->screen.children)) destroyChild(child);
}

Rect childWindowRect(platform::NativeWindow child) { return child->rect; }
bool childWindowAlive(platform::NativeWindow child) { return child->alive; }
std::string childWindowTitle(platform::NativeWindow child) { return child->title; }

}  // namespace headless

namespace platform {

// A new window asks for its first paint, as a visible window does when it is shown.
NativeWindow createFrameWindow(NativeWindow parent, int32_t width, int32_t height, WindowEvents* events) {
  if (parent == nullptr) return nullptr;
  Rect rect{parent->rect.left, parent->rect.top, parent->rect.left + width, parent->rect.top + height};
  auto* window = new WindowTag{parent->display, rect, "Window", events, {0, 0, width, height}, true};
  parent->display->children.push_back(window);
  countNativeObjectMade();
  return window;
}

// The window stops reaching its events before it goes, so its destroy message reaches nobody.
void destroyFrameWindow(NativeWindow window) {
  if (window == nullptr) return;
  window->events = nullptr;
  if (window->alive) {
    window->alive = false;
    countNativeObjectFreed();
  }
  if (window->display) {
    auto& siblings = window->display->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
  }
  delete window;
}

Rect windowScreenRect(NativeWindow window) {
  Rect r = window->rect;
  if (window->display) r.offsetBy(window->display->screenOrigin.x, window->display->screenOrigin.y);
  return r;
}

// Paint messages wait in the order the displays and their windows were made; one goes per call.
void dispatchOnePendingPaint() {
  for (DisplayWindow* display : headless::openDisplays()) {
    for (WindowTag* child : display->children) {
      if (headless::deliverPaint(child)) return;
    }
  }
}

}  // namespace platform
