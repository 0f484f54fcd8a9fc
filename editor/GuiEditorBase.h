#pragma once
#include <cstdint>

#include "editor/EditorBase.h"
#include "platform/Platform.h"
#include "toolkit/FrameOwner.h"

class Frame;

// The knob mode the host chose last, shared by every editor in the process.
extern int32_t currentKnobMode;

// An editor that owns a toolkit frame while attached, reports a fixed rectangle, and offers the
// idle pump that controls call after a click, so the host keeps running.
class GuiEditorBase : public EditorBase, public FrameOwner {
 public:
  explicit GuiEditorBase(EditedEffect* effect);
  ~GuiEditorBase() override;

  int32_t reportBounds(EditorRect** rect) override;
  int32_t attachWindow(void* parent) override;
  void idleTick() override;
  int32_t chooseKnobMode(int32_t mode) override;
  bool wheelMoved(float distance) override;

  virtual void drawNow(EditorRect* rect);
  // At most about every 50 ms: editor idle, one pending paint, the host's idle. Early calls sleep 4 ms.
  void pumpIdle() override;

  void sleepMillis(uint32_t millis);
  uint32_t currentTicks() override;

  // Set by the derived editor's constructor.
  EditorRect bounds{};
  Frame* frame = nullptr;
  uint32_t nextIdleTicks = 0;
  bool inHostIdle = false;

 private:
  int32_t knobMode() override;
  void beginParameterEdit(int32_t index) override;
  void endParameterEdit(int32_t index) override;
  // The window whose system answers for the clock, the sleep and the paint queue.
  platform::NativeWindow systemWindow() const;
  uint32_t millisBeforeIdleRun(uint32_t now) const;
};
