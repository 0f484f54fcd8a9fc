#pragma once
#include <cstdint>

// What a frame needs from the editor that owns it. The toolkit knows its owner only through this:
// the clock, the knob mode the host chose, and the edit gestures that tell the host a parameter is
// being dragged.
class FrameOwner {
 public:
  virtual uint32_t currentTicks() = 0;
  virtual int32_t knobMode() = 0;
  virtual void beginParameterEdit(int32_t index) = 0;
  virtual void endParameterEdit(int32_t index) = 0;

 protected:
  ~FrameOwner() = default;
};
