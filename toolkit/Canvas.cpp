/*
 * Wraps one native device context: the constructor saves the brush, pen and font the context had
 * and applies the canvas's starting colours, each setter creates a new native object and swaps it
 * in through replaceSelected, and the destructor selects the saved objects back before deleting
 * its own. Coordinates get the offset added and then go through onGrid, which scales them relative
 * to gridOrigin. Lines are drawn by drawLogicalLine as several one-pixel device lines stacked to
 * the width of a logical pixel. Pointer state comes from the frame, and pointer position comes
 * from the window.
 */
#include "toolkit/Canvas.h"

#include <cstdlib>

#include "platform/Fonts.h"
#include "toolkit/Frame.h"

using namespace platform;

Canvas::Canvas(Frame* frame, NativeContext context, NativeWindow window)
    : Canvas(frame, context, window, frame ? frame->displayScale : DisplayScale::Normal) {}

Canvas::Canvas(Frame* frame, NativeContext context, NativeWindow window, DisplayScale scale)
    : deviceContext(context), surface(window), frame(frame), scale(scale) {
  // The handles are saved before applyInitialState replaces them, so the destructor gets back the
  // context's original objects.
  if (context != nullptr) {
    savedBrush = currentBrush(context);
    savedPen = currentPen(context);
    savedFont = currentFont(context);
    // Transparent is the resting state; drawTextLine changes it only for one call and sets it
    // back.
    setTransparentBackground(context, true);
  }
  if (NativeWindow shown = pointerWindow()) {
    Rect onScreen = windowScreenRect(shown);
    windowOrigin = {onScreen.left, onScreen.top};
  }
  if (context != nullptr) applyInitialState();
}

// Selecting the saved objects first means the canvas's own pen, brush and font are no longer
// selected when they are deleted.
Canvas::~Canvas() {
  if (deviceContext != nullptr) {
    if (savedBrush) select(deviceContext, savedBrush);
    if (savedPen) select(deviceContext, savedPen);
    if (savedFont) select(deviceContext, savedFont);
  }
  if (brush) deleteObject(brush);
  if (pen) deleteObject(pen);
  if (font) deleteObject(font);
}

void Canvas::applyInitialState() {
  setPenColor(penColor);
  setPenStyle(penStyle);
  setBrushColor(brushColor);
  setTextColor(textColor);
}

// The previous object is deselected by selecting its successor before it is deleted.
template <typename Handle>
void Canvas::replaceSelected(Handle& current, Handle made) {
  if (deviceContext != nullptr) select(deviceContext, made);
  if (current) deleteObject(current);
  current = made;
}

void Canvas::rebuildPen() {
  if (deviceContext == nullptr) return;
  replaceSelected(pen, createPen(nativePenStyle, penWidth, penColor.nativeValue()));
}

Point Canvas::onGrid(Point p) const {
  Point origin = devicePoint(gridOrigin, scale);
  // Scaling p plus gridOrigin and then subtracting the scaled origin, rather than scaling p alone,
  // makes each pixel round as it does in frame coordinates.
  Point at = devicePoint({p.x + gridOrigin.x, p.y + gridOrigin.y}, scale);
  return {at.x - origin.x, at.y - origin.y};
}

Rect Canvas::onGrid(Rect r) const {
  Point origin = devicePoint(gridOrigin, scale);
  r.offsetBy(gridOrigin.x, gridOrigin.y);
  Rect at = deviceRect(r, scale);
  at.offsetBy(-origin.x, -origin.y);
  return at;
}

void Canvas::movePenTo(Point p) { penPosition = {p.x + offset.x, p.y + offset.y}; }

void Canvas::drawLineTo(Point p) {
  Point from = penPosition;
  penPosition = {p.x + offset.x, p.y + offset.y};
  if (deviceContext) drawLogicalLine(from, penPosition);
}

// If devicePixels(n) were 2n with grid 0, from 1 to 3 gives 2 to 6, and from 3 to 1 gives 7 to 3,
// starting at the far edge of the first block.
Canvas::AxisSpan Canvas::lineSpan(int32_t from, int32_t to, int32_t grid) const {
  int32_t origin = devicePixels(grid, scale);
  if (to >= from) return {devicePixels(from + grid, scale) - origin, devicePixels(to + grid, scale) - origin};
  return {devicePixels(from + grid + 1, scale) - 1 - origin, devicePixels(to + grid + 1, scale) - 1 - origin};
}

// The system draws the one-pixel line between the device ends; copies of it side by side along the
// other axis fill the block of device pixels the first logical pixel covers, so a line is as wide
// as a logical pixel wherever it runs, and a level or upright one covers exactly its pixels' blocks.
void Canvas::drawLogicalLine(Point from, Point to) {
  AxisSpan x = lineSpan(from.x, to.x, gridOrigin.x);
  AxisSpan y = lineSpan(from.y, to.y, gridOrigin.y);
  // The longer device axis is the one the line runs along; a tie counts as along x.
  bool alongX = std::abs(x.end - x.start) >= std::abs(y.end - y.start);
  Point block = onGrid(from);
  Point blockEnd = onGrid(Point{from.x + 1, from.y + 1});
  // These are offsets across the line that cover the block of from; for example, at 2n with from.y
  // 1 and y.start 2, block.y is 2 and blockEnd.y is 4, giving sides 0 and 1, so two lines are
  // drawn.
  int32_t first = alongX ? block.y - y.start : block.x - x.start;
  int32_t last = alongX ? blockEnd.y - 1 - y.start : blockEnd.x - 1 - x.start;
  for (int32_t side = first; side <= last; side++) {
    Point shift = alongX ? Point{0, side} : Point{side, 0};
    moveTo(deviceContext, {x.start + shift.x, y.start + shift.y});
    lineTo(deviceContext, {x.end + shift.x, y.end + shift.y});
  }
}

// Each segment paints its start and leaves out its end, so each of the four corners is painted
// exactly once.
void Canvas::strokeRect(Rect r) {
  movePenTo({r.left, r.top});
  drawLineTo({r.right, r.top});
  drawLineTo({r.right, r.bottom});
  drawLineTo({r.left, r.bottom});
  drawLineTo({r.left, r.top});
}

void Canvas::fillInterior(Rect r) {
  if (deviceContext == nullptr || brush == nullptr) return;
  NativePen previous = select(deviceContext, nullPen());
  // Leaving out the left column and top row, and stopping short of right and bottom, keeps the
  // fill inside the outline; the null pen is selected only for the fill.
  fillRect(deviceContext, toDevice(Rect{r.left + 1, r.top + 1, r.right, r.bottom}), brush);
  select(deviceContext, previous);
}

void Canvas::setPenStyle(int32_t style) {
  penStyle = style;
  // Any style other than PenDotted becomes solid.
  nativePenStyle = style == PenDotted ? NativePenDotted : NativePenSolid;
  rebuildPen();
}

void Canvas::setPenColor(Color c) {
  penColor = c;
  rebuildPen();
}

void Canvas::setBrushColor(Color c) {
  brushColor = c;
  if (deviceContext == nullptr) return;
  // The background colour is updated even when the brush cannot be made; opaque text draws on it.
  setBackgroundColor(deviceContext, c.nativeValue());
  NativeBrush made = createSolidBrush(c.nativeValue());
  if (made == nullptr) return;  // the previous brush stays in use
  replaceSelected(brush, made);
}

void Canvas::setTextColor(Color c) {
  textColor = c;
  if (deviceContext) platform::setTextColor(deviceContext, c.nativeValue());
}

void Canvas::selectFont(int32_t id, int32_t size, int32_t style) {
  // An unknown font id falls back to FontBold, which is always bold whatever the style says.
  if (id < 0 || id >= fontCount) id = FontBold;
  fontId = id;
  const FontTableEntry& entry = fontTableEntry(id);
  if (size == 0) size = entry.defaultHeight;
  fontSize = size;
  if (deviceContext == nullptr) return;
  bool bold = (style & TextBold) != 0 || id == FontBold;
  int32_t height = -devicePixels(size, scale);
  FontDescription description{height, bold ? 700 : 400, (style & TextItalic) != 0, (style & TextUnderline) != 0,
                              entry.pitchAndFamily, entry.face};
  replaceSelected(font, createFont(description));
}

void Canvas::drawTextLine(const char* text, Rect r, bool opaque, int32_t alignment) {
  if (deviceContext == nullptr || text == nullptr) return;
  setTransparentBackground(deviceContext, !opaque);
  TextPlacement placement = TextPlaceLeft;
  if (alignment == AlignCenter) {
    placement = TextPlaceCenter;
  } else if (alignment == AlignRight) {
    placement = TextPlaceRight;
  } else {
    // Any alignment other than centre or right is treated as left and moved one logical pixel
    // inward.
    r.left += 1;
  }
  drawText(deviceContext, text, toDevice(r), placement);
  setTransparentBackground(deviceContext, true);
}

// An off-screen canvas has no window of its own; it answers for its frame's.
platform::NativeWindow Canvas::pointerWindow() const {
  if (surface) return surface;
  return frame ? frame->window : nullptr;
}

// Without a frame, no buttons or keys are reported.
int32_t Canvas::mouseButtons() { return frame ? frame->pointerState : 0; }

void Canvas::mousePosition(Point& out) { out = logicalPoint(pointerInWindow(pointerWindow()), scale); }
