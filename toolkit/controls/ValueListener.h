#pragma once

class Canvas;
class Control;

// Told when the user has changed a control's value (or a text field's text); the control's tag says
// which control spoke. `canvas` is the one the control is drawing with.
class ValueListener {
 public:
  virtual void controlChanged(Canvas* canvas, Control* control) = 0;

 protected:
  ~ValueListener() = default;
};
