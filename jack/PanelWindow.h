#pragma once
#include <string>

#include "core/EffectState.h"
#include "editor/EffectBinding.h"
#include "x11panel/PanelHost.h"

// The panel in a top-level X window of its own at the desktop's scale, on the state the process
// callback plays. The window's title names the program; keys the panel does not take choose it:
// 0 to 8 that program, Page Up and Page Down the one before and after.
class PanelWindow {
 public:
  explicit PanelWindow(EffectState& state);
  PanelWindow(const PanelWindow&) = delete;
  PanelWindow& operator=(const PanelWindow&) = delete;

  // Whether the window opened; failure() says why not.
  bool isOpen() const { return panel_.isOpen(); }
  const std::string& failure() const { return panel_.failure(); }

  // Input, program keys, changes and painting. False once the user closed the window.
  bool idle();

 private:
  void choose(x11::SpareKey key);
  void showProgram();

  EffectState& state_;
  EffectBinding effect_;
  x11panel::PanelHost panel_;
  int32_t shownProgram_ = -1;
};
