#include "lv2/ui/PanelUi.h"

#include <new>

#include "editor/PanelLayout.h"
#include "editor/PluginEditor.h"
#include "lv2/PortTable.h"

namespace {

// The float protocol of LV2 UIs: a control port's value as one float.
constexpr uint32_t floatProtocol = 0;

}  // namespace

PanelUi::PanelUi(const UiHostFeatures& host) : host_(host), effect_(*this) {
  if (embedded()) open();
}

PanelUi::~PanelUi() { close(); }

x11::WindowId PanelUi::widget() const { return display_ ? display_->xWindow() : 0; }

bool PanelUi::open() {
  if (isOpen()) return true;
  display_ = std::make_unique<x11::EditorDisplay>(nullptr, host_.parent, panel::width, panel::height, pluginName);
  std::unique_ptr<PluginEditor> editor(new (std::nothrow) PluginEditor(&effect_));
  if (!display_->isOpen() || editor == nullptr || editor->attachWindow(display_->window()) == 0) {
    display_.reset();
    return false;
  }
  editor_ = std::move(editor);
  return true;
}

// The editor lets go of its windows before the display that holds them closes.
void PanelUi::close() {
  if (editor_) editor_->detachWindow();
  editor_.reset();
  display_.reset();
}

void PanelUi::portChanged(uint32_t port, uint32_t size, uint32_t protocol, const void* buffer) {
  if (protocol != floatProtocol || size != sizeof(float) || buffer == nullptr) return;
  effect_.portChanged(port, *static_cast<const float*>(buffer));
}

// The editor shows the host's changes first, so the display presents them in the same idle.
bool PanelUi::idle() {
  if (!isOpen()) return false;
  editor_->idleTick();
  return display_->idle();
}

bool PanelUi::show() { return open(); }

// Inside a host's window the host decides what is shown; only a top-level window closes.
void PanelUi::hide() {
  if (!embedded()) close();
}

void PanelUi::writePort(PortIndex port, float value) {
  if (host_.write) host_.write(host_.controller, port, sizeof value, floatProtocol, &value);
}

void PanelUi::touchPort(PortIndex port, bool grabbed) {
  if (host_.touch) host_.touch(host_.touchHandle, port, grabbed);
}
