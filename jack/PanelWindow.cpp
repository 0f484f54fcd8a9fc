#include "jack/PanelWindow.h"

#include <algorithm>

#include "core/Identity.h"

// No host of its own to name a factor: the desktop's scale decides.
PanelWindow::PanelWindow(EffectState& state)
    : state_(state), effect_(state, EffectBinding::nobody()), panel_(effect_, 0, productName, std::nullopt) {
  if (isOpen()) showProgram();
}

bool PanelWindow::idle() {
  if (!isOpen()) return false;
  for (x11::SpareKey key : panel_.takeSpareKeys()) choose(key);
  showProgram();
  return panel_.idle();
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
  panel_.setTitle(title.c_str());
}
