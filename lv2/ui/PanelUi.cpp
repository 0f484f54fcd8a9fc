#include "lv2/ui/PanelUi.h"

#include <new>

#include "editor/PanelLayout.h"
#include "editor/PluginEditor.h"
#include "lv2/PortTable.h"
#include "lv2/ui/ScaleChoice.h"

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
  scale_ = chooseDisplayScale(desktopScaleSources(host_.scaleFactor));
  display_ = std::make_unique<x11::EditorDisplay>(nullptr, host_.parent, panel::width, panel::height, productName,
                                                  scale_);
  std::unique_ptr<PluginEditor> editor(new (std::nothrow) PluginEditor(&effect_.binding()));
  if (!display_->isOpen() || editor == nullptr || editor->attachWindow(display_->window()) == 0) {
    display_.reset();
    return false;
  }
  editor_ = std::move(editor);
  announceSize();
  return true;
}

void PanelUi::announceSize() {
  if (host_.resize == nullptr) return;
  Rect size = platform::deviceRect({0, 0, panel::width, panel::height}, scale_);
  host_.resize(host_.resizeHandle, size.width(), size.height());
}

// The window is made anew inside the same parent: its size and every bitmap change with the scale.
void PanelUi::scaleFactorChanged(double factor) {
  host_.scaleFactor = factor;
  if (!isOpen() || chooseDisplayScale(desktopScaleSources(factor)) == scale_) return;
  close();
  open();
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
