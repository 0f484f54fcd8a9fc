/*
 * A test view that appends "name:event" lines to a log owned by the test, one for each call the
 * frame makes on it and one for its own destruction. Tests can then check which calls arrived and
 * in what order. Presses and wheel turns record the point they were given. Wheel turns are always
 * accepted, and drops are accepted as takesDrops says.
 */
#pragma once
#include <string>
#include <vector>

#include "toolkit/Frame.h"

// A view that writes what the frame asks of it into a shared log, as "name:event".
class RecordingView : public View {
 public:
  RecordingView(const char* name, Rect bounds, std::vector<std::string>& log) : View(bounds), name_(name), log_(log) {}
  ~RecordingView() override { note("destroyed"); }

  void paint(Canvas*) override { note("paint"); }
  void onMouseDown(Canvas*, Point where) override {
    note("press " + std::to_string(where.x) + "," + std::to_string(where.y));
  }
  bool onWheelTurn(Canvas*, Point where, float) override {
    note("wheel " + std::to_string(where.x) + "," + std::to_string(where.y));
    return true;
  }
  bool onDropItems(void**, int32_t, int32_t, Point) override {
    note("drop");
    return takesDrops;
  }
  void focusLost(Canvas*) override {
    Frame* frame = ownerFrame;
    // Records whether the frame still names this view as its focus when the loss arrives, so tests
    // can tell whether focus moved before or after the call.
    bool stillFocus = frame && frame->focusView() == this;
    note(stillFocus ? "focusLost while focus" : "focusLost after focus moved");
  }
  bool attachedTo(View*) override {
    note("attached");
    return true;
  }
  bool detachedFrom(View*) override {
    note("detached");
    return true;
  }

  bool takesDrops = true;

 private:
  void note(const std::string& event) { log_.push_back(name_ + ":" + event); }
  std::string name_;
  // Held by reference, so the log must outlive the view, including the entry its destructor
  // writes.
  std::vector<std::string>& log_;
};
