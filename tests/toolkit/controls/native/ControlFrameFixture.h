#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "hosting/EditLog.h"
#include "platform/scripted/ScriptedDisplay.h"
#include "toolkit/Frame.h"
#include "toolkit/controls/Control.h"

// A frame on an in-memory display, owned by a stand-in for the editor that keeps the frame painted
// (on the host's idle between pointer events) and logs the host's edit
// gestures, and a listener that logs the values it is told about, all in one log.
class ControlFrameFixture : public testing::Test, public FrameOwner, public ValueListener {
 protected:
  using Log = std::vector<std::string>;

  ControlFrameFixture() : frame(new Frame({0, 0, 400, 300}, display.window(), this)) {
    display.setHostIdle([this] { hostIdle(); });
  }
  ~ControlFrameFixture() override { delete frame; }

  // Appends the control and paints the frame, so that what is on screen is the control's value.
  template <typename C>
  C* attach(C* control) {
    frame->appendView(control);
    display.paintAll();
    log.clear();
    return control;
  }

  // A press at `where` with the buttons of the first step, then one pointer event per step.
  Log press(Point where, std::vector<headless::PointerStep> steps) {
    log.clear();
    display.scriptPointer(std::move(steps));
    display.press(where);
    return log;
  }

  Log turnWheel(Point pointer, int32_t keys, float distance, bool* used = nullptr) {
    log.clear();
    bool result = display.turnWheel(pointer, keys, distance);
    if (used) *used = result;
    return log;
  }

  // Whether every value the listener heard is a number within 0 to 1.
  static bool heardOnlyValidValues(const Log& heard) {
    for (const std::string& entry : heard) {
      if (entry.rfind("begin", 0) == 0 || entry.rfind("end", 0) == 0) continue;
      float v = std::stof(entry);
      if (!(v >= 0.0f && v <= 1.0f)) return false;
    }
    return true;
  }

  void hostIdle() {
    pumps++;
    frame->idleRefresh();
  }
  uint32_t currentTicks() override { return 0; }
  int32_t knobMode() override { return mode; }
  void beginParameterEdit(int32_t index) override { log.push_back(edit_log::begin(index)); }
  void endParameterEdit(int32_t index) override { log.push_back(edit_log::end(index)); }

  void controlChanged(Canvas*, Control* control) override {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", control->controlValue());
    log.push_back(text);
  }

  headless::Display display{400, 300};
  Frame* frame;
  Log log;
  int32_t mode = 0;
  int32_t pumps = 0;
};
