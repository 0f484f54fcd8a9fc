#pragma once
#include <cstdint>

#include "toolkit/controls/Control.h"

class OffscreenCanvas;

// Style bits of a slider. Painting puts value 0 at the left or top with SliderOriginLeft or
// SliderOriginTop and at the end of the axis otherwise; tracking puts value 0 at the right or bottom
// with SliderOriginRight or SliderOriginBottom and at the start otherwise.
enum SliderStyle : int32_t {
  SliderHorizontal = 1,
  SliderVertical = 2,  // a marker only: without SliderHorizontal the handle moves along y
  SliderOriginLeft = 8,
  SliderOriginRight = 16,
  SliderOriginTop = 32,
  SliderOriginBottom = 64,
};

// A handle bitmap moved along one axis over a piece of a background bitmap; the handle's position
// shows the value from 0 to 1 and dragging it changes it. Painted off screen and copied in one block
// so the moving handle never flickers. Shift gives fine adjustment, Control+click the home value.
class Slider : public Control {
 public:
  // minPos and maxPos: window coordinates along the axis of the handle's start at the two ends.
  Slider(Rect bounds, ValueListener* listener, int32_t tag, int32_t minPos, int32_t maxPos, Bitmap* handleBitmap,
         Bitmap* background, Point backgroundOffset, int32_t style);
  ~Slider() override;

  void paint(Canvas* canvas) override;
  void onMouseDown(Canvas* canvas, Point where) override;
  void onMouseMoved(Canvas* canvas, Point where, int32_t state) override;
  bool onWheelTurn(Canvas* canvas, Point where, float distance) override;
  bool onKeyDown(Canvas* canvas, const platform::KeyEvent& key) override { return stepByKey(canvas, key); }
  bool detachedFrom(View* container) override;
  bool attachedTo(View* container) override;

  virtual void setTransparentHandle(bool on);
  virtual void setJumpOnClick(bool on);
  virtual bool jumpsOnClick();
  virtual void setHandleOffset(Point offset);
  // The handle limits keep their values; with none the handle size stays too.
  virtual void setHandleImage(Bitmap* bitmap);
  virtual Bitmap* handleImage();
  virtual void setFineFactor(float factor);
  virtual float getFineFactor();

  // Where the handle is painted for `v`, relative to the slider's top-left corner, within the limits.
  Rect handleRectForValue(float v) const;
  // Whether a press at `where` (window coordinates, edges included) lands on the handle as it is now.
  bool hitsHandle(Point where) const;
  // The window coordinate along the axis that stands for value 0 in tracking, or false when the
  // press does not start a drag (without free clicks, a press off the handle). With free clicks the
  // handle's centre comes under the pointer; otherwise the handle keeps its offset to it.
  bool dragOrigin(Point where, int32_t& origin) const;
  // The value the pointer at `where` stands for, unclamped; a slider without travel keeps its value.
  float pointerValue(Point where, int32_t origin) const;
  // The value fine adjustment gives: the distance from `reference` divided by the fine factor.
  float fineAdjusted(float pointer, float reference) const;

  // Fine adjustment measures from the value at which Shift went down.
  struct FineTracking {
    int32_t buttons;
    float reference;
  };
  // One pass of a drag: the unclamped value for the pointer at `where` with these buttons and keys.
  float dragValue(FineTracking& fine, int32_t buttons, Point where, int32_t origin) const;

  Point backgroundOffset;
  Point handleOffset{0, 0};
  Bitmap* handleBitmap;
  // Present only while attached to a frame.
  OffscreenCanvas* buffer = nullptr;
  int32_t handleWidth;
  int32_t handleHeight;
  int32_t travel;
  int32_t style;
  int32_t handleMin = 0;
  int32_t handleMax = 0;
  int32_t startPos;
  int32_t boundsWidth;
  int32_t boundsHeight;
  float fineFactor;
  bool transparentHandle = true;
  bool freeClick = true;

 private:
  bool horizontal() const { return (style & SliderHorizontal) != 0; }
  // The fraction of the travel that painting shows for `v`, and the handle's start for it.
  float paintedFraction(float v) const;
  int32_t paintedPosition(float v) const;
  // The handle's rectangle relative to the slider, from start to end along the axis.
  Rect handleRectAlongAxis(int32_t start, int32_t end) const;
  int32_t handleSizeAlongAxis() const { return horizontal() ? handleWidth : handleHeight; }
  int32_t handleOffsetAlongAxis() const { return horizontal() ? handleOffset.x : handleOffset.y; }
  int32_t alongAxis(Point p) const { return horizontal() ? p.x : p.y; }

  // The drag under way, set by the press.
  int32_t dragOrigin_ = 0;
  FineTracking fine_{};
};

// A slider whose style always carries the vertical marker.
class VerticalSlider : public Slider {
 public:
  VerticalSlider(Rect bounds, ValueListener* listener, int32_t tag, int32_t minPos, int32_t maxPos,
                 Bitmap* handleBitmap, Bitmap* background, Point backgroundOffset, int32_t style);
};
