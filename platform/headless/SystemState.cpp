/*
 * Holds the process-wide pointer, cursor, clock and OLE state behind the headless platform calls,
 * and the headless functions a test uses to set and read that state. The clock moves only through
 * setTicks, advanceTicks and sleepMillis, so a sleep costs no real time. Each mouseButtons call
 * takes one step of the pointer script, and cursorPosition reports the step it last took.
 */
#include <deque>

#include "platform/headless/HeadlessDisplay.h"

namespace platform {
struct CursorTag {
  int32_t kind;
};
}  // namespace platform

namespace {

uint32_t ticks = 0;
uint32_t sleptMillis = 0;
int32_t oleBalance = 0;

struct PointerState {
  std::deque<headless::PointerStep> script;
  headless::PointerStep current{{0, 0}, 0};
};
PointerState pointer;

// The arrow and the six system pointers a frame can ask for, as fixed handles.
platform::CursorTag cursors[7] = {{0}, {1}, {2}, {3}, {4}, {5}, {6}};
// Starts as the arrow, which systemCursor never hands out.
platform::NativeCursor shown = &cursors[0];

}  // namespace

namespace headless {

void setTicks(uint32_t value) { ticks = value; }
void advanceTicks(uint32_t millis) { ticks += millis; }
uint32_t totalSleptMillis() { return sleptMillis; }

void scriptPointer(std::vector<PointerStep> steps) { pointer.script.assign(steps.begin(), steps.end()); }

void placePointer(Point position, int32_t buttons) {
  pointer.script.clear();
  pointer.current = {position, buttons};
}

int32_t oleInitBalance() { return oleBalance; }
platform::NativeCursor shownCursor() { return shown; }

}  // namespace headless

namespace platform {

int32_t mouseButtons() {
  // When the script runs dry, the last step stays current. With two steps, the first call reports
  // step one, and the second and every later call report step two.
  if (!pointer.script.empty()) {
    pointer.current = pointer.script.front();
    pointer.script.pop_front();
  }
  return pointer.current.buttons;
}

Point cursorPosition() { return pointer.current.position; }
NativeCursor currentCursor() { return shown; }
// Kinds outside 1 to 6 give null, which showCursor ignores, so the shown cursor stays.
NativeCursor systemCursor(int32_t kind) { return kind >= 1 && kind <= 6 ? &cursors[kind] : nullptr; }

void showCursor(NativeCursor cursor) {
  if (cursor) shown = cursor;
}

uint32_t tickCount() { return ticks; }

void sleepMillis(uint32_t millis) {
  ticks += millis;
  sleptMillis += millis;
}

void initializeOle() { oleBalance++; }
void uninitializeOle() { oleBalance--; }

}  // namespace platform
