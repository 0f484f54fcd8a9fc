#pragma once
#include <cstdint>

#include "editor/EditorBase.h"
#include "platform/Platform.h"
#include "toolkit/FrameOwner.h"

class Frame;

// An editor that owns a toolkit frame while attached and reports a fixed rectangle, scaled for the
// screen it shows on; its idle shows the host's changes and repaints what changed.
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
  uint32_t currentTicks() override;

  // Set by the derived editor's constructor, in the panel's logical pixels.
  EditorRect bounds{};
  Frame* frame = nullptr;

 private:
  int32_t knobMode() override;
  void beginParameterEdit(int32_t index) override;
  void endParameterEdit(int32_t index) override;
  // The window whose system answers for the clock.
  platform::NativeWindow systemWindow() const;

  // The knob mode the host chose last for this editor.
  int32_t knobMode_ = 0;
  // What the host was last told: `bounds` at the scale the panel shows at.
  EditorRect reportedBounds_{};
};
