#pragma once
#include <cstdint>

#include "editor/EditedEffect.h"
#include "plugin/EffectEditor.h"

// An editor with a harmless default for every operation. Host changes reach it at idle: each idle
// takes the parameters the host changed since the last one and shows them, on the UI thread.
class EditorBase : public EffectEditor {
 public:
  explicit EditorBase(EditedEffect* effect);
  ~EditorBase() override;

  int32_t reportBounds(EditorRect** rect) override;
  int32_t attachWindow(void* parent) override;
  void detachWindow() override;
  void idleTick() override;
  int32_t handleKeyPress(KeyStroke& key) override;
  int32_t handleKeyRelease(KeyStroke& key) override;
  int32_t chooseKnobMode(int32_t mode) override;
  bool wheelMoved(float distance) override;

  virtual void refreshControls();
  virtual void requestRefresh();
  // A stored value to show; the default only asks for a refresh.
  virtual void parameterChanged(int32_t index, float value);

  EditedEffect* ownerEffect;
  void* parentWindow = nullptr;
  int32_t refreshPending = 0;

 protected:
  // Shows every parameter the host changed since the last call.
  void takeHostChanges();
};
