#pragma once
#include <cstdint>

#include "plugin/EditorRect.h"
#include "plugin/KeyStroke.h"

// The editor as the dispatcher sees it. The host-interface layer owns this interface and the
// editor layer above implements it, so the dispatcher never needs to know an editor's class.
// Every call comes from the host's UI thread.
class EffectEditor {
 public:
  virtual ~EffectEditor() = default;

  virtual int32_t reportBounds(EditorRect** rect) = 0;
  virtual int32_t attachWindow(void* parent) = 0;
  virtual void detachWindow() = 0;
  virtual void idleTick() = 0;
  virtual int32_t handleKeyPress(KeyStroke& key) = 0;
  virtual int32_t handleKeyRelease(KeyStroke& key) = 0;
  virtual int32_t chooseKnobMode(int32_t mode) = 0;
  virtual bool wheelMoved(float distance) = 0;
};
