#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"

// The in-memory display of the native build: what a host program (qpxhost, tests) creates to hand
// the editor a parent window, and the test-driven clock and pointer the toolkit polls.
namespace headless {

struct DisplayState;

// A screen of 32-bit pixels (native colour values) whose own window is the parent a host passes to
// the editor. Child windows are rectangles on it with their own paint and press delivery.
class Display {
 public:
  Display(int32_t width, int32_t height, Point screenOrigin = {0, 0});
  // Destroying the display destroys its child windows, as a host closing its window would.
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  platform::NativeWindow window() const;
  uint32_t pixel(int32_t x, int32_t y) const;
  // Child windows alive on this display, oldest first.
  std::vector<platform::NativeWindow> children() const;
  // Marks the part of every child window under `area` (display pixels) as needing paint.
  void invalidate(const Rect& area);
  // Delivers every pending paint; returns how many windows were painted.
  int32_t paintAll();
  // A button press at a display position, delivered to the topmost child window under it.
  bool press(Point where);
  // What the host's destruction of the window would do: every child hears its destroy message.
  void destroyWindows();

 private:
  std::unique_ptr<DisplayState> state_;
};

// Where a child window sits on its display and whether it still exists.
Rect childWindowRect(platform::NativeWindow child);
bool childWindowAlive(platform::NativeWindow child);
std::string childWindowTitle(platform::NativeWindow child);

// The tick clock: it stands still unless a test moves it, and every sleep moves it by the slept time.
void setTicks(uint32_t ticks);
void advanceTicks(uint32_t millis);
uint32_t totalSleptMillis();

// The pointer: each poll of the buttons takes the next scripted step (the last one stays).
struct PointerStep {
  Point position;  // screen pixels
  int32_t buttons;
};
void scriptPointer(std::vector<PointerStep> steps);
void placePointer(Point position, int32_t buttons = 0);

// Initialisations minus uninitialisations of OLE on this thread.
int32_t oleInitBalance();
platform::NativeCursor shownCursor();

}  // namespace headless
