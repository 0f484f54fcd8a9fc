#pragma once
#include <cstdint>

#include "platform/Color.h"
#include "platform/DisplayScale.h"
#include "platform/Platform.h"
#include "platform/Geometry.h"

class Frame;

// One native device context for the length of one drawing or mouse operation: current pen, brush,
// text colour and font, an offset added to every coordinate, and the pointer's state. Views draw in
// logical pixels; the canvas turns them into the context's device pixels at its scale, lines and
// borders as wide as a logical pixel covers, text at the scaled size.
class Canvas {
 public:
  // At the frame's scale, or the normal one without a frame.
  Canvas(Frame* frame, platform::NativeContext context, platform::NativeWindow window);
  Canvas(Frame* frame, platform::NativeContext context, platform::NativeWindow window, platform::DisplayScale scale);
  virtual ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  void movePenTo(Point p);
  // The end point itself is not painted; it becomes the pen position.
  void drawLineTo(Point p);
  // The outline through all four corners, corners included.
  void strokeRect(Rect r);
  // The pixels inside the outline strokeRect draws for the same rectangle.
  void fillInterior(Rect r);
  void setPenStyle(int32_t style);
  void setPenColor(Color c);
  void setBrushColor(Color c);
  void setTextColor(Color c);
  void selectFont(int32_t id, int32_t size, int32_t style);
  void drawTextLine(const char* text, Rect r, bool opaque, int32_t alignment);
  // The buttons and keys of the pointer event being handled (its frame's last), not asked of the
  // window system: a press's view sees the state the press came with.
  int32_t mouseButtons();
  // Relative to the window the canvas was made for (an off-screen canvas: its frame's window); the
  // offset does not apply.
  void mousePosition(Point& out);

  // A logical position or area of this canvas, the offset applied, in the context's device pixels.
  Point toDevice(Point p) const { return onGrid(Point{p.x + offset.x, p.y + offset.y}); }
  Rect toDevice(Rect r) const {
    r.offsetBy(offset.x, offset.y);
    return onGrid(r);
  }
  // The same without the offset: where a block copied out of this canvas starts.
  Point sourceOnDevice(Point p) const { return onGrid(p); }

  const platform::DisplayScale scale;
  // Where the canvas's (0, 0) lies in its frame, in logical pixels: an off-screen canvas drawn for a
  // view rounds as the frame's window does where it is copied to, so their pixels line up.
  Point gridOrigin{0, 0};

  Point windowOrigin{0, 0};
  Point offset{0, 0};
  platform::NativeContext deviceContext;
  // The window of a window canvas; an off-screen canvas keeps its bitmap apart (see OffscreenCanvas).
  platform::NativeWindow surface;
  Frame* frame;
  int32_t fontSize = 0;
  int32_t fontId = 0;
  Color textColor = ColorWhite;
  int32_t penWidth = 1;
  Color penColor = ColorWhite;
  Color brushColor = ColorBlack;
  int32_t penStyle = 0;
  platform::NativeBrush brush = nullptr;
  platform::NativePen pen = nullptr;
  platform::NativeFont font = nullptr;
  platform::NativeBrush savedBrush = nullptr;
  platform::NativePen savedPen = nullptr;
  platform::NativeFont savedFont = nullptr;
  int32_t nativePenStyle = platform::NativePenSolid;
  // Where movePenTo left the pen, in logical pixels with the offset applied.
  Point penPosition{0, 0};

 protected:
  // Applies the initial colours and pen style to a context the canvas has just been given.
  void applyInitialState();

 private:
  platform::NativeWindow pointerWindow() const;
  Point onGrid(Point p) const;
  Rect onGrid(Rect r) const;
  // A line's device pixels along one axis: from the first logical pixel it paints toward the one it
  // leaves out, each taken at the edge of its block that the line enters first.
  struct AxisSpan {
    int32_t start;
    int32_t end;
  };
  AxisSpan lineSpan(int32_t from, int32_t to, int32_t grid) const;
  void drawLogicalLine(Point from, Point to);
  void rebuildPen();
  template <typename Handle>
  void replaceSelected(Handle& current, Handle made);
};
