#pragma once
#include <cstdint>
#include <vector>

#include "platform/Color.h"
#include "toolkit/controls/Control.h"

enum CurveDrawFlag : int32_t { DrawCurve0 = 0x01, DrawCurve1 = 0x02, DrawCentreLine = 0x04 };

// Draws up to two curves, one sample per pixel column, over its patch of the editor background, and
// works as a two-value drag pad: horizontal movement changes valueX, vertical movement valueY, the
// drag framed by the edit gestures of two parameters.
class CurveDisplay : public Control {
 public:
  CurveDisplay(Rect bounds, ValueListener* listener, int32_t tag, Bitmap* background, int32_t drawFlags);

  void paint(Canvas* canvas) override;
  void onMouseDown(Canvas* canvas, Point where) override;
  void onMouseMoved(Canvas* canvas, Point where, int32_t state) override;
  // The arrows move the pad's point as a drag does (left and right valueX, up and down valueY), each
  // key one gesture of both parameters.
  bool onKeyDown(Canvas* canvas, const platform::KeyEvent& key) override;

  // Non-zero `which` sets curve 1, zero curve 0.
  virtual void setCurveColor(int32_t which, Color color);
  // Values from -1 (bottom) to 1 (top); at most sampleCount of them.
  virtual void setCurve(int32_t which, const float* values, int32_t count);
  virtual void setScale(float factor);
  virtual void setGestureIndices(int32_t indexX, int32_t indexY);

  // Within 0 to 1; NaN gives 0.
  void setValueX(float v);
  void setValueY(float v);

  // The values a drag reaches from its start, with Shift (a third of the movement), Alt (x frozen)
  // and Control (y frozen) read from `buttons`.
  struct DragValues {
    float x;
    float y;
  };
  DragValues dragValues(DragValues start, Point from, Point to, int32_t buttons) const;
  // The pixel row of a curve offset.
  int32_t rowOf(float offset) const;

  Color curveColor0 = ColorWhite;
  Color curveColor1{180, 0, 0, 0};
  Point backgroundOrigin;
  Point plotOrigin;
  int32_t sampleCount;
  std::vector<float> curve0;
  std::vector<float> curve1;
  float scale = 1.0f;
  int32_t drawFlags;
  int32_t plotWidth;
  int32_t plotHeight;
  float valueX = 0.0f;
  float valueY = 0.0f;
  int32_t gestureIndexX = -1;
  int32_t gestureIndexY = -1;

 protected:
  // Both parameters, X first.
  void beginEdits() override;
  void endEdits() override;

 private:
  void drawCurve(Canvas* canvas, const std::vector<float>& curve, Color color);
  // Begins or ends the edit of each gesture index that names a parameter.
  void editEachGesture(bool begin);

  // The drag under way, set by the press.
  DragValues dragStart_{};
  Point dragFrom_{};
};
