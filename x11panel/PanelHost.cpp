/*
 * Opens the editor panel in its own X window. The constructor picks the scale, opens the display,
 * then attaches a PluginEditor to it; if either step fails, it leaves both empty and puts a reason
 * in failure_. Later calls check for the display first, so a failed panel gives 0, false or
 * nothing.
 */
#include "x11panel/PanelHost.h"

#include <new>

#include "editor/PanelLayout.h"
#include "editor/PluginEditor.h"
#include "x11panel/ScaleChoice.h"

namespace x11panel {

platform::DisplayScale desktopScale(std::optional<double> hostFactor) {
  return chooseDisplayScale(desktopScaleSources(hostFactor));
}

PanelHost::PanelHost(EditedEffect& effect, x11::WindowId parent, const char* title, std::optional<double> hostFactor)
    : scale_(desktopScale(hostFactor)),
      display_(std::make_unique<x11::EditorDisplay>(nullptr, parent, panel::width, panel::height, title, scale_)) {
  // A display that did not open is dropped here, so widget() reports 0 and the other members skip
  // it.
  if (!display_->isOpen()) {
    failure_ = display_->failure();
    display_.reset();
    return;
  }
  std::unique_ptr<PluginEditor> editor(new (std::nothrow) PluginEditor(&effect));
  // A zero from attachWindow counts as failure, and the already open display is released too.
  if (editor == nullptr || editor->attachWindow(display_->window()) == 0) {
    failure_ = "the panel could not be made";
    display_.reset();
    return;
  }
  editor_ = std::move(editor);
}

PanelHost::~PanelHost() {
  if (editor_) editor_->detachWindow();
  editor_.reset();
  display_.reset();
}

Rect PanelHost::deviceSize() const { return platform::deviceRect({0, 0, panel::width, panel::height}, scale_); }

x11::WindowId PanelHost::widget() const { return display_ ? display_->xWindow() : 0; }

bool PanelHost::idle() {
  if (!isOpen()) return false;
  editor_->idleTick();
  return display_->idle();
}

void PanelHost::setTitle(const char* title) {
  if (display_) display_->setTitle(title);
}

std::vector<x11::SpareKey> PanelHost::takeSpareKeys() {
  return display_ ? display_->takeSpareKeys() : std::vector<x11::SpareKey>{};
}

}  // namespace x11panel
