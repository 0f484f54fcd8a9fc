#include "platform/scripted/ScriptedDisplay.h"

#include <algorithm>
#include <utility>

#include "platform/DroppedItems.h"

namespace headless {

Display::Display(int32_t width, int32_t height, Point screenOrigin, platform::DisplayScale scale)
    : Screen(width, height, screenOrigin, this, scale) {}

// The window under the press may be gone once the host has had its idle; only the holder of the
// pointer hears the rest. Without a script the press finds the pointer as it was.
bool Display::press(Point where) {
  PointerStep first{cursorPosition(), pointerState()};
  if (!pointerScript_.empty()) {
    first = pointerScript_.front();
    pointerScript_.pop_front();
  }
  if (!pressAt(where, first.buttons, first.position)) return false;
  letHostIdle();
  runPointerScript();
  return true;
}

void Display::runPointerScript() {
  while (!pointerScript_.empty()) {
    PointerStep step = pointerScript_.front();
    pointerScript_.pop_front();
    pointerTo(step.position, step.buttons);
    letHostIdle();
  }
}

void Display::letHostIdle() {
  if (hostIdle_) hostIdle_();
}

void Display::scriptPointer(std::vector<PointerStep> steps) { pointerScript_.assign(steps.begin(), steps.end()); }

void Display::placePointer(Point position, int32_t buttons) {
  pointerScript_.clear();
  pointerTo(position, buttons);
}

bool Display::turnWheel(Point where, int32_t keys, float distance) {
  pointerScript_.clear();
  return wheelAt(where, distance, keys);
}

bool Display::dropFiles(Point where, const std::vector<std::string>& paths) {
  Point local{0, 0};
  platform::DropEvents* target = dropTargetAt(where, local);
  if (target == nullptr) return false;
  platform::DroppedFiles files;
  for (const std::string& path : paths) files.add(path.c_str());
  return files.deliverTo(target, local, pointerState());
}

// The text travels in a block that holds it and its terminating zero, as a dragging program on
// Windows hands it over.
bool Display::dropText(Point where, const std::string& text) {
  Point local{0, 0};
  platform::DropEvents* target = dropTargetAt(where, local);
  if (target == nullptr) return false;
  return platform::DroppedText(text.c_str(), text.size() + 1).deliverTo(target, local, pointerState());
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
