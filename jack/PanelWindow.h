#pragma once
#include <memory>
#include <string>

#include "core/EffectState.h"
#include "editor/EffectBinding.h"
#include "platform/x11/EditorDisplay.h"

class PluginEditor;

// The panel in a top-level X window of its own, on the state the process callback plays. The
// window's title names the program; keys the panel does not take choose it: 0 to 8 that program,
// Page Up and Page Down the one before and after.
class PanelWindow {
 public:
  explicit PanelWindow(EffectState& state);
  ~PanelWindow();
  PanelWindow(const PanelWindow&) = delete;
  PanelWindow& operator=(const PanelWindow&) = delete;

  // Whether the window opened; failure() says why not.
  bool isOpen() const { return editor_ != nullptr; }
  const std::string& failure() const { return failure_; }

  // Input, program keys, changes and painting. False once the user closed the window.
  bool idle();

 private:
  void choose(x11::SpareKey key);
  void showProgram();

  EffectState& state_;
  EffectBinding effect_;
  std::unique_ptr<x11::EditorDisplay> display_;
  std::unique_ptr<PluginEditor> editor_;
  int32_t shownProgram_ = -1;
  std::string failure_;
};
