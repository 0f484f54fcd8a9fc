// The UI binary's entry: the descriptor of the panel as an X11 UI, the host's features read into
// UiHostFeatures, and the idle and show interfaces.
#include <lv2/ui/ui.h>

#include <cstring>
#include <new>

#include "editor/PanelLayout.h"
#include "lv2/PortTable.h"
#include "lv2/ui/PanelUi.h"

namespace {

PanelUi* panelOf(LV2UI_Handle handle) { return static_cast<PanelUi*>(handle); }

const void* featureData(const LV2_Feature* const* features, const char* uri) {
  for (const LV2_Feature* const* feature = features; feature && *feature; ++feature) {
    if (std::strcmp((*feature)->URI, uri) == 0) return (*feature)->data;
  }
  return nullptr;
}

UiHostFeatures featuresOf(LV2UI_Write_Function write, LV2UI_Controller controller, const LV2_Feature* const* features) {
  UiHostFeatures host;
  host.parent = reinterpret_cast<x11::WindowId>(featureData(features, LV2_UI__parent));
  host.write = write;
  host.controller = controller;
  if (const auto* touch = static_cast<const LV2UI_Touch*>(featureData(features, LV2_UI__touch))) {
    host.touch = touch->touch;
    host.touchHandle = touch->handle;
  }
  return host;
}

LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char* plugin, const char*, LV2UI_Write_Function write,
                         LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features) {
  if (plugin == nullptr || std::strcmp(plugin, pluginUri) != 0 || widget == nullptr) return nullptr;
  auto* panel = new (std::nothrow) PanelUi(featuresOf(write, controller, features));
  if (panel == nullptr) return nullptr;
  if (panel->embedded() && !panel->isOpen()) {
    delete panel;
    return nullptr;
  }
  *widget = reinterpret_cast<LV2UI_Widget>(panel->widget());
  if (const auto* resize = static_cast<const LV2UI_Resize*>(featureData(features, LV2_UI__resize))) {
    resize->ui_resize(resize->handle, panel::width, panel::height);
  }
  return panel;
}

void cleanup(LV2UI_Handle handle) { delete panelOf(handle); }

void portEvent(LV2UI_Handle handle, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer) {
  panelOf(handle)->portChanged(port, size, protocol, buffer);
}

// Non-zero tells the host the window is gone.
int idle(LV2UI_Handle handle) { return panelOf(handle)->idle() ? 0 : 1; }

int show(LV2UI_Handle handle) { return panelOf(handle)->show() ? 0 : 1; }

int hide(LV2UI_Handle handle) {
  panelOf(handle)->hide();
  return 0;
}

const LV2UI_Idle_Interface idleInterface = {idle};
const LV2UI_Show_Interface showInterface = {show, hide};

const void* extensionData(const char* uri) {
  if (uri == nullptr) return nullptr;
  if (std::strcmp(uri, LV2_UI__idleInterface) == 0) return &idleInterface;
  if (std::strcmp(uri, LV2_UI__showInterface) == 0) return &showInterface;
  return nullptr;
}

const LV2UI_Descriptor descriptor = {uiUri, instantiate, cleanup, portEvent, extensionData};

}  // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
  return index == 0 ? &descriptor : nullptr;
}
