#include "toolkit/Canvas.h"

#include "platform/Fonts.h"
#include "toolkit/Frame.h"

using namespace platform;

Canvas::Canvas(Frame* frame, NativeContext context, NativeWindow window)
    : deviceContext(context), surface(window), frame(frame) {
  if (context != nullptr) {
    savedBrush = currentBrush(context);
    savedPen = currentPen(context);
    savedFont = currentFont(context);
    setTransparentBackground(context, true);
  }
  if (NativeWindow shown = pointerWindow()) {
    Rect onScreen = windowScreenRect(shown);
    windowOrigin = {onScreen.left, onScreen.top};
  }
  if (context != nullptr) applyInitialState();
}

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

void Canvas::movePenTo(Point p) {
  if (deviceContext) moveTo(deviceContext, moved(p));
}

void Canvas::drawLineTo(Point p) {
  if (deviceContext) lineTo(deviceContext, moved(p));
}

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
  fillRect(deviceContext, moved(Rect{r.left + 1, r.top + 1, r.right, r.bottom}), brush);
  select(deviceContext, previous);
}

void Canvas::setPenStyle(int32_t style) {
  penStyle = style;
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
  if (id < 0 || id >= fontCount) id = FontBold;
  fontId = id;
  const FontTableEntry& entry = fontTableEntry(id);
  if (size == 0) size = entry.defaultHeight;
  fontSize = size;
  if (deviceContext == nullptr) return;
  bool bold = (style & TextBold) != 0 || id == FontBold;
  FontDescription description{-size, bold ? 700 : 400, (style & TextItalic) != 0, (style & TextUnderline) != 0,
                              entry.pitchAndFamily, entry.face};
  replaceSelected(font, createFont(description));
}

void Canvas::drawTextLine(const char* text, Rect r, bool opaque, int32_t alignment) {
  if (deviceContext == nullptr || text == nullptr) return;
  r = moved(r);
  setTransparentBackground(deviceContext, !opaque);
  TextPlacement placement = TextPlaceLeft;
  if (alignment == AlignCenter) {
    placement = TextPlaceCenter;
  } else if (alignment == AlignRight) {
    placement = TextPlaceRight;
  } else {
    r.left += 1;
  }
  drawText(deviceContext, text, r, placement);
  setTransparentBackground(deviceContext, true);
}

// An off-screen canvas has no window of its own; it answers for its frame's.
platform::NativeWindow Canvas::pointerWindow() const {
  if (surface) return surface;
  return frame ? frame->window : nullptr;
}

int32_t Canvas::mouseButtons() { return frame ? frame->pointerState : 0; }

void Canvas::mousePosition(Point& out) { out = pointerInWindow(pointerWindow()); }
