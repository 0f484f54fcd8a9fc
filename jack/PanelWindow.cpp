#include "jack/PanelWindow.h"

#include <algorithm>
#include <new>

#include "core/Identity.h"
#include "editor/PanelLayout.h"
#include "editor/PluginEditor.h"

PanelWindow::PanelWindow(EffectState& state) : state_(state), effect_(state, EffectBinding::nobody()) {
  display_ = std::make_unique<x11::EditorDisplay>(nullptr, 0, panel::width, panel::height, productName);
  if (!display_->isOpen()) {
    failure_ = display_->failure();
    display_.reset();
    return;
  }
  std::unique_ptr<PluginEditor> editor(new (std::nothrow) PluginEditor(&effect_));
  if (editor == nullptr || editor->attachWindow(display_->window()) == 0) {
    failure_ = "the panel could not be made";
    display_.reset();
    return;
  }
  editor_ = std::move(editor);
  showProgram();
}

// The editor lets go of its windows before the display that holds them closes.
PanelWindow::~PanelWindow() {
  if (editor_) editor_->detachWindow();
  editor_.reset();
  display_.reset();
}

bool PanelWindow::idle() {
  if (!isOpen()) return false;
  for (x11::SpareKey key : display_->takeSpareKeys()) choose(key);
  showProgram();
  editor_->idleTick();
  return display_->idle();
}

void PanelWindow::choose(x11::SpareKey key) {
  int32_t program = state_.program();
  if (key == x11::SpareKey::PageUp) {
    program = std::max(program - 1, 0);
  } else if (key == x11::SpareKey::PageDown) {
    program = std::min(program + 1, factoryProgramCount - 1);
  } else {
    program = static_cast<int32_t>(key) - static_cast<int32_t>(x11::SpareKey::Digit0);
  }
  // Choosing the program it is on keeps the values the user has set.
  if (program != state_.program()) state_.selectProgram(program);
}

void PanelWindow::showProgram() {
  int32_t program = state_.program();
  if (program == shownProgram_) return;
  shownProgram_ = program;
  std::string title = std::string(productName) + " - " + std::to_string(program) + ": " + state_.programName(program);
  display_->setTitle(title.c_str());
}
