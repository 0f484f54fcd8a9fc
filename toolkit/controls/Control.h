#pragma once
#include <cstdint>

#include "toolkit/View.h"
#include "toolkit/controls/ValueListener.h"

class Bitmap;

// The base of every view with a value the user can change: the value with its range, a home value
// that Control+click restores, a wheel step, a tag, one background bitmap and a listener told about
// user changes. A control counts as needing a redraw whenever its value differs from the value it
// last painted, so setting a value is enough to get it repainted at the next idle refresh.
class Control : public View {
 public:
  Control(Rect bounds, ValueListener* listener, int32_t tag, Bitmap* background);
  ~Control() override;

  void paint(Canvas* canvas) override = 0;
  bool needsRedraw() override;
  void markForRedraw(bool redraw) override;
  // Both end a drag the control started.
  void onMouseUp(Canvas* canvas, Point where, int32_t state) override;
  void onMouseCaptureLost() override;

  // Clamped to the range (NaN gives the lower bound), not marked: a different value makes the control
  // need a redraw by itself.
  virtual void setControlValue(float v);
  virtual float controlValue();
  virtual void setLowerBound(float bound);
  virtual float lowerBound();
  virtual void setUpperBound(float bound);
  virtual float upperBound();
  virtual void setDrawnValue(float v);
  virtual float getDrawnValue();
  virtual void setHomeValue(float v);
  virtual float getHomeValue();
  virtual void setTagNumber(int32_t t);
  virtual void setBackgroundImage(Bitmap* bitmap);
  virtual Bitmap* backgroundImage();
  virtual void setWheelStep(float step);
  virtual float getWheelStep();
  // What the arrow keys move the value by, with Shift and without, and what Page Up and Page Down do.
  void setKeySteps(float fine, float normal, float coarse);
  // Where Delete and Backspace put the value.
  void setResetValue(float v) { resetValue = v; }
  // The parameter whose edit gesture a change by key or drag brackets; the tag until set.
  void setEditIndex(int32_t index) { editIndex = index; }
  // The upper bound is tested first, so with an inverted range a value above it ends at maxValue.
  // A value that does not compare (NaN) ends at minValue.
  virtual void clampValue();

  int32_t tagNumber() const { return tag; }

  ValueListener* listener;
  int32_t tag;
  float drawnValue = 1.0f;
  float homeValue = 0.5f;
  float value = 0.0f;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  float wheelStep = 0.1f;
  static constexpr float defaultKeyStep = 0.01f;
  static constexpr float fineKeyFactor = 0.1f;
  static constexpr float coarseKeyFactor = 10.0f;
  float fineKeyStep = defaultKeyStep * fineKeyFactor;
  float keyStep = defaultKeyStep;
  float coarseKeyStep = defaultKeyStep * coarseKeyFactor;
  float resetValue = 0.0f;
  int32_t editIndex;
  Bitmap* background;

 protected:
  // Holds the pointer from the press being handled until the release and brackets that drag for
  // the host: the edit begins here and ends once, however the drag ends (release, the pointer taken
  // away, the control detached, the frame destroyed). Without a frame there is nothing to hold.
  // False when the host closed the editor as the edit began: the control is gone, and the press
  // handler returns at once.
  bool beginDrag();
  bool isDragging() const { return dragging_; }
  // The parameter edits a drag brackets: the control's own tag unless a control edits others.
  virtual void beginEdits();
  virtual void endEdits();

  // The buttons of a press that the control takes: the left button down on an enabled control.
  // False, and the press ignored, otherwise.
  bool pressedWithLeft(Canvas* canvas, int32_t& buttons);
  // Control+click with nothing else held: the home value, the listener if it moved, no gesture.
  bool restoresHomeValue(Canvas* canvas, int32_t buttons);
  // The wheel of knobs and sliders: a step per unit of distance, a tenth of it with Shift.
  bool turnByWheel(Canvas* canvas, float distance);
  // Tells the listener when the value differs from the one it had before the event. Not what is on
  // screen: without a repaint between two events, a value moved away and back onto the painted one
  // would go untold, leaving the listener with the value in between.
  void notifyIfMoved(Canvas* canvas, float before);
  // The keys of a control with a range (arrows, pages, Home, End, Delete, Backspace); false for others.
  bool stepByKey(Canvas* canvas, const platform::KeyEvent& key);
  // A change made by one key: the value set (clamped) and the listener told, bracketed as an edit
  // gesture of its own like a drag. A value that does not move tells nobody. True: the key was used.
  bool changeByKey(Canvas* canvas, float next);
  // False when the listener's work closed the editor (the host did, on hearing of the change): the
  // control is gone, and the caller returns without touching it.
  bool notifyListener(Canvas* canvas);
  // Keyed when the view is transparent, opaque otherwise.
  void drawBitmap(Bitmap* bitmap, Canvas* canvas, Rect dest, Point sourceOrigin);
  // Holds `next` in `slot` and lets go of the bitmap held before; the same bitmap stays alive.
  static void holdBitmap(Bitmap*& slot, Bitmap* next);

 private:
  void endDrag();

  bool dragging_ = false;
};
