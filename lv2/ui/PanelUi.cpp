#include "lv2/ui/PanelUi.h"

#include "lv2/PortTable.h"

namespace {

// The float protocol of LV2 UIs: a control port's value as one float.
constexpr uint32_t floatProtocol = 0;

}  // namespace

PanelUi::PanelUi(const UiHostFeatures& host) : host_(host), effect_(*this) {
  if (embedded()) open();
}

PanelUi::~PanelUi() = default;

x11::WindowId PanelUi::widget() const { return panel_ ? panel_->widget() : 0; }

bool PanelUi::open() {
  if (isOpen()) return true;
  auto panel = std::make_unique<x11panel::PanelHost>(effect_.binding(), host_.parent, productName, host_.scaleFactor);
  if (!panel->isOpen()) return false;
  panel_ = std::move(panel);
  announceSize();
  return true;
}

void PanelUi::announceSize() {
  if (host_.resize == nullptr) return;
  Rect size = panel_->deviceSize();
  host_.resize(host_.resizeHandle, size.width(), size.height());
}

// The window is made anew inside the same parent: its size and every bitmap change with the scale.
void PanelUi::scaleFactorChanged(double factor) {
  host_.scaleFactor = factor;
  if (!isOpen() || x11panel::desktopScale(factor) == panel_->scale()) return;
  panel_.reset();
  open();
}

void PanelUi::portChanged(uint32_t port, uint32_t size, uint32_t protocol, const void* buffer) {
  if (protocol != floatProtocol || size != sizeof(float) || buffer == nullptr) return;
  effect_.portChanged(port, *static_cast<const float*>(buffer));
}

bool PanelUi::idle() { return isOpen() && panel_->idle(); }

bool PanelUi::show() { return open(); }

// Inside a host's window the host decides what is shown; only a top-level window closes.
void PanelUi::hide() {
  if (!embedded()) panel_.reset();
}

void PanelUi::writePort(PortIndex port, float value) {
  if (host_.write) host_.write(host_.controller, port, sizeof value, floatProtocol, &value);
}

void PanelUi::touchPort(PortIndex port, bool grabbed) {
  if (host_.touch) host_.touch(host_.touchHandle, port, grabbed);
}
