#pragma once
#include <cstdint>

#include "platform/Color.h"
#include "toolkit/controls/Control.h"

class OffscreenCanvas;

// A rotary control: its background and, over it, a handle (two lines or a small bitmap) whose angle
// follows the value. The user turns it around its centre (circular tracking) or by dragging up and
// right / down and left (linear tracking); the host's knob mode picks one and Alt swaps them.
//
// Angles are in radians with y pointing up: 0 to the right of the centre, pi/2 straight up. By
// default minValue sits at 225 degrees, maxValue at -45 degrees, and the bottom quarter is the gap.
class Knob : public Control {
 public:
  Knob(Rect bounds, ValueListener* listener, int32_t tag, Bitmap* background, Bitmap* handleBitmap,
       Point backgroundOffset);
  ~Knob() override;

  void paint(Canvas* canvas) override;
  void onMouseDown(Canvas* canvas, Point where) override;
  void onMouseMoved(Canvas* canvas, Point where, int32_t state) override;
  bool onWheelTurn(Canvas* canvas, Point where, float distance) override;
  bool onKeyDown(Canvas* canvas, const platform::KeyEvent& key) override { return stepByKey(canvas, key); }

  virtual void paintHandle(Canvas* canvas);
  virtual void setSweepStart(float radians);
  virtual float sweepStart();
  // Negative turns clockwise from the start.
  virtual void setSweepSpan(float radians);
  virtual float sweepSpan();
  // The handle's tip for the current value, relative to the knob's top-left corner.
  virtual void handlePointForValue(Point& out);
  // The value under a point relative to the knob's top-left corner. A point in the gap gives the end
  // of the range its half of the gap lies next to.
  virtual float valueForPoint(Point p);
  virtual void setInset(int32_t pixels);
  virtual void setShadeColor(Color c);
  virtual void setHandleColor(Color c);
  // With none the inset keeps its value.
  virtual void setHandleImage(Bitmap* bitmap);
  virtual void setFineFactor(float factor);
  virtual float getFineFactor();

  // The pointer travel of a linear drag: the value moves by `step` per pixel right or up from
  // `first`, starting at `startValue`.
  struct LinearDrag {
    Point first;
    float startValue;
    float step;
    int32_t buttons;
  };
  // A circular drag remembers the last value it accepted, so that crossing the gap sticks to the end
  // the pointer came from instead of jumping to the other.
  struct CircularDrag {
    float acceptedValue;
    float halfRange;
  };

  // Linear when the mode is 2 without Alt, or any other mode with Alt.
  static bool tracksLinearly(int32_t knobMode, int32_t buttons);
  LinearDrag startLinearDrag(Point where, int32_t buttons);
  // The unclamped value for the pointer at `where`. When the buttons and keys differ from the last
  // ones the step changes (Shift makes it finer) and the start is moved, so the value does not jump.
  float linearDragValue(LinearDrag& drag, Point where, int32_t buttons);
  CircularDrag startCircularDrag(Point local);
  float circularDragValue(CircularDrag& drag, Point local);

  Point backgroundOffset;
  Color handleColor = ColorWhite;
  Color shadeColor = ColorGrey;
  Bitmap* handleBitmap;
  int32_t inset;
  float startAngle = 0.0f;
  float rangeAngle;
  float halfGap = 0.0f;
  float slope = 0.0f;
  float intercept = 0.0f;
  float radius;
  float fineFactor;

 protected:
  Point localPoint(Point where) const { return {where.x - bounds.left, where.y - bounds.top}; }

 private:
  // One step of a drag: the value for the pointer at `where` with these buttons and keys.
  void follow(Canvas* canvas, Point where, int32_t buttons);
  void recomputeSweep();
  float linearPixels(int32_t buttons) const;
  int32_t knobMode();

  // The drag under way; which one is set by the press.
  bool linearDrag_ = false;
  LinearDrag linear_{};
  CircularDrag circular_{};
};

// A knob whose face is one frame of a vertical strip of equal frames, chosen by the value.
class StripKnob : public Knob {
 public:
  StripKnob(Rect bounds, ValueListener* listener, int32_t tag, int32_t frameCount, int32_t frameHeight, Bitmap* strip,
            Point backgroundOffset);

  void paint(Canvas* canvas) override;

  // The top of the frame that shows `v` within the strip: frame 0 for a negative value or one that
  // does not compare, the last frame only from the top of the range on. A strip without frames
  // (no frame height, as when it did not load) always shows frame 0.
  int32_t frameTopForValue(float v) const;

  int32_t frameCount;
  int32_t frameHeight;
};

// A strip knob that composes its picture off screen: the part of the underlay (the panel
// background) under the knob, the strip frame keyed over it, then one copy to the window, so the
// knob never flickers while it is dragged.
class LayeredStripKnob : public StripKnob {
 public:
  LayeredStripKnob(Rect bounds, ValueListener* listener, int32_t tag, int32_t frameCount, int32_t frameHeight,
                   Bitmap* strip, Point backgroundOffset, Bitmap* underlay);
  ~LayeredStripKnob() override;

  void paint(Canvas* canvas) override;
  bool detachedFrom(View* container) override;
  bool attachedTo(View* container) override;

  Bitmap* underlay;
  // Present only while attached to a frame.
  OffscreenCanvas* buffer = nullptr;
};
