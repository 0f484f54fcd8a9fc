#pragma once
#include <cstdint>

#include "plugin/EditorRect.h"
#include "plugin/KeyStroke.h"

class EffectBase;

// The editor as the effect and the dispatcher see it; every operation has a harmless default.
class EditorBase {
 public:
  // Registers the editor in its effect, which owns it from then on, and tells the host it exists.
  explicit EditorBase(EffectBase* effect);
  virtual ~EditorBase();

  virtual int32_t reportBounds(EditorRect** rect);
  virtual int32_t attachWindow(void* parent);
  virtual void detachWindow();
  virtual void idleTick();
  virtual void refreshControls();
  virtual void requestRefresh();
  virtual int32_t handleKeyPress(KeyStroke& key);
  virtual int32_t handleKeyRelease(KeyStroke& key);
  virtual int32_t chooseKnobMode(int32_t mode);
  virtual bool wheelMoved(float distance);

  EffectBase* ownerEffect;
  void* parentWindow = nullptr;
  int32_t refreshPending = 0;
};
