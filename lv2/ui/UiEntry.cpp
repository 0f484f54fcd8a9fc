// The UI binary's entry: the descriptor of the panel as an X11 UI, the host's features read into
// UiHostFeatures, and the idle, show and options interfaces.
#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <cstring>
#include <new>

#include "editor/PanelLayout.h"
#include "lv2/PortTable.h"
#include "lv2/ui/PanelUi.h"

namespace {

const void* featureData(const LV2_Feature* const* features, const char* uri) {
  for (const LV2_Feature* const* feature = features; feature && *feature; ++feature) {
    if (std::strcmp((*feature)->URI, uri) == 0) return (*feature)->data;
  }
  return nullptr;
}

// The keys of the options this UI reads, as the host's map names them.
struct OptionKeys {
  LV2_URID scaleFactor = 0;
  LV2_URID atomFloat = 0;
};

OptionKeys optionKeysOf(const LV2_Feature* const* features) {
  const auto* map = static_cast<const LV2_URID_Map*>(featureData(features, LV2_URID__map));
  if (map == nullptr) return {};
  return {map->map(map->handle, LV2_UI__scaleFactor), map->map(map->handle, LV2_ATOM__Float)};
}

// A ui:scaleFactor among the options, as the float LV2 defines it to be.
std::optional<double> scaleFactorIn(const LV2_Options_Option* options, const OptionKeys& keys) {
  if (keys.scaleFactor == 0) return std::nullopt;
  for (const LV2_Options_Option* option = options; option && option->key != 0; ++option) {
    if (option->key == keys.scaleFactor && option->type == keys.atomFloat && option->size == sizeof(float) &&
        option->value != nullptr) {
      return *static_cast<const float*>(option->value);
    }
  }
  return std::nullopt;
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
  if (const auto* resize = static_cast<const LV2UI_Resize*>(featureData(features, LV2_UI__resize))) {
    host.resize = resize->ui_resize;
    host.resizeHandle = resize->handle;
  }
  const auto* options = static_cast<const LV2_Options_Option*>(featureData(features, LV2_OPTIONS__options));
  host.scaleFactor = scaleFactorIn(options, optionKeysOf(features));
  return host;
}

// One UI instance and the option keys its host's map gave, for the options interface.
struct UiInstance {
  PanelUi panel;
  OptionKeys keys;
};

UiInstance* instanceOf(LV2UI_Handle handle) { return static_cast<UiInstance*>(handle); }
PanelUi* panelOf(LV2UI_Handle handle) { return &instanceOf(handle)->panel; }

LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char* plugin, const char*, LV2UI_Write_Function write,
                         LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features) {
  if (plugin == nullptr || std::strcmp(plugin, pluginUri) != 0 || widget == nullptr) return nullptr;
  auto* instance =
      new (std::nothrow) UiInstance{PanelUi(featuresOf(write, controller, features)), optionKeysOf(features)};
  if (instance == nullptr) return nullptr;
  if (instance->panel.embedded() && !instance->panel.isOpen()) {
    delete instance;
    return nullptr;
  }
  *widget = reinterpret_cast<LV2UI_Widget>(instance->panel.widget());
  return instance;
}

void cleanup(LV2UI_Handle handle) { delete instanceOf(handle); }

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

// The UI reports no options of its own.
uint32_t getOptions(LV2_Handle, LV2_Options_Option*) { return LV2_OPTIONS_ERR_UNKNOWN; }

// A host that changes its scale factor tells the UI here.
uint32_t setOptions(LV2_Handle handle, const LV2_Options_Option* options) {
  UiInstance* instance = instanceOf(handle);
  std::optional<double> factor = scaleFactorIn(options, instance->keys);
  if (factor) instance->panel.scaleFactorChanged(*factor);
  return LV2_OPTIONS_SUCCESS;
}

const LV2UI_Idle_Interface idleInterface = {idle};
const LV2UI_Show_Interface showInterface = {show, hide};
const LV2_Options_Interface optionsInterface = {getOptions, setOptions};

const void* extensionData(const char* uri) {
  if (uri == nullptr) return nullptr;
  if (std::strcmp(uri, LV2_UI__idleInterface) == 0) return &idleInterface;
  if (std::strcmp(uri, LV2_UI__showInterface) == 0) return &showInterface;
  if (std::strcmp(uri, LV2_OPTIONS__interface) == 0) return &optionsInterface;
  return nullptr;
}

const LV2UI_Descriptor descriptor = {uiUri, instantiate, cleanup, portEvent, extensionData};

}  // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
  return index == 0 ? &descriptor : nullptr;
}
