#pragma once
#include <cstdint>

#include "editor/GuiEditorBase.h"

class Bitmap;

// The editor of the Dravenhol effect: the 322 x 214 panel over its background bitmap.
class PluginEditor : public GuiEditorBase {
 public:
  explicit PluginEditor(ExtendedEffectBase* effect);
  ~PluginEditor() override;

  int32_t attachWindow(void* parent) override;
  void detachWindow() override;

  static constexpr int32_t panelWidth = 322;
  static constexpr int32_t panelHeight = 214;
  static constexpr int32_t backgroundBitmapId = 1001;
};
