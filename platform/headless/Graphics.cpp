/*
 * Draws in software for the headless backend's device contexts. Every pixel write goes through
 * ContextTag::row, which clips to the context and then hands out either the selected bitmap's
 * storage or a row the display server gives for the window. Pens, brushes, bitmaps and contexts
 * are counted as they are made and freed, while the static stock objects a fresh context starts
 * with are never counted. Block copies work out a one-bit/colour Conversion once, then apply a
 * per-pixel rule, or use a memmove per row for a plain copy.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/NativeObjectCount.h"
#include "platform/headless/HeadlessObjects.h"

namespace platform {

namespace {

constexpr int32_t nullPenStyle = 5;
constexpr uint32_t white = 0xFFFFFF;

// What a fresh context holds, as GDI's stock objects: never counted, never freed.
PenTag stockBlackPen{NativePenSolid, 0x000000};
PenTag stockNullPen{nullPenStyle, 0};
BrushTag stockWhiteBrush{white};
FontTag stockFont{{-12, 400, false, false, 0x22, "Arial"}, "Arial", nullptr};

// Every object handed out as a handle passes through here, so each creation is counted and can be
// matched by freed.
template <typename Object>
Object* made(Object* object) {
  countNativeObjectMade();
  return object;
}

template <typename Object>
void freed(Object* object) {
  // The stock objects are statics shared by every context, so they must never be deleted or
  // counted; null is ignored too.
  if (object == nullptr || isStockObject(object)) return;
  countNativeObjectFreed();
  delete object;
}

// GDI's rules between one-bit and colour: to one bit, the source's background colour becomes 1;
// from one bit, 0 becomes the destination's text colour and 1 its background colour. Fixed for a
// whole block, so it is worked out once per copy.
class Conversion {
 public:
  // When both sides are one-bit, or both are colour, neither flag is set and values pass through
  // unchanged.
  Conversion(const ContextTag* source, const ContextTag* dest)
      : toColour_(source->monochrome() && !dest->monochrome()),
        toOneBit_(!source->monochrome() && dest->monochrome()),
        sourceBackground_(source->backgroundColor),
        destText_(dest->textColor),
        destBackground_(dest->backgroundColor) {}

  bool changesNothing() const { return !toColour_ && !toOneBit_; }
  uint32_t operator()(uint32_t value) const {
    // Source 0xFFFFFF becomes the destination's background colour and source 0 its text colour.
    if (toColour_) return value ? destBackground_ : destText_;
    // Only an exact match with the source background becomes white; every other colour becomes 0.
    if (toOneBit_) return value == sourceBackground_ ? white : 0;
    return value;
  }

 private:
  bool toColour_;
  bool toOneBit_;
  uint32_t sourceBackground_;
  uint32_t destText_;
  uint32_t destBackground_;
};

uint32_t combined(uint32_t source, uint32_t dest, RasterOp op) {
  switch (op) {
    case RasterOp::Copy:
      return source;
    case RasterOp::InvertedCopy:
      // Masked to the low 24 bits, so the top byte stays zero: ~0x0000FF & 0xFFFFFF is 0xFFFF00.
      return ~source & white;
    case RasterOp::And:
      return source & dest;
    case RasterOp::Or:
      return source | dest;
  }
  // Reached only for an op value none of the cases name.
  return source;
}

uint32_t blendChannel(uint32_t source, uint32_t dest, uint32_t alpha) {
  // Rounds to nearest: source 255, dest 0, alpha 128 gives (32640 + 127) / 255 = 128; alpha 255
  // returns the source exactly and alpha 0 the dest.
  return (source * alpha + dest * (255 - alpha) + 127) / 255;
}

uint32_t blended(uint32_t source, uint32_t dest, uint8_t alpha) {
  uint32_t result = 0;
  // Blends the three low bytes one at a time, so the result's top byte is always zero.
  for (int shift = 0; shift < 24; shift += 8) {
    result |= blendChannel((source >> shift) & 0xFF, (dest >> shift) & 0xFF, alpha) << shift;
  }
  return result;
}

// One row of a block copy: the pixels both sides have, taken from `first` to `last` (exclusive) of
// the destination row, read and written left to right as GDI walks a row.
struct RowPair {
  uint32_t* to;
  const uint32_t* from;
  int32_t count;
};

// `shift` maps a destination x to its source x. Example: block left 10, right 20, source x 0 gives
// shift -10. A dest clip from 12 leaves 12..20, which maps to source 2..10. A source clip ending
// at 8 narrows that to 2..8. So first 12, last 18, and 6 pixels starting at the start of both
// rows.
RowPair blockRow(NativeContext dest, const Rect& destBlock, NativeContext source, Point sourceOrigin, int32_t y) {
  int32_t shift = sourceOrigin.x - destBlock.left;
  int32_t destLeft = destBlock.left;
  int32_t destRight = destBlock.right;
  uint32_t* to = dest->row(destBlock.top + y, destLeft, destRight);
  // A missing row on either side yields count 0, so callers skip that row.
  if (to == nullptr) return {nullptr, nullptr, 0};
  int32_t sourceLeft = destLeft + shift;
  int32_t sourceRight = destRight + shift;
  const uint32_t* from = source->row(sourceOrigin.y + y, sourceLeft, sourceRight);
  if (from == nullptr) return {nullptr, nullptr, 0};
  int32_t first = std::max(destLeft, sourceLeft - shift);
  int32_t last = std::min(destRight, sourceRight - shift);
  return {to + (first - destLeft), from + (first + shift - sourceLeft), last - first};
}

// A plain copy between different pixels, or from further on in the same row, reads each source
// pixel before it is overwritten, as the pixel-by-pixel walk does.
bool copiesAsMemoryMove(const RowPair& row) { return row.to <= row.from || row.to >= row.from + row.count; }

template <typename PixelRule>
void eachBlockPixel(NativeContext dest, const Rect& destBlock, NativeContext source, Point sourceOrigin,
                    PixelRule rule) {
  // A null context on either side draws nothing.
  if (dest == nullptr || source == nullptr) return;
  Conversion converted(source, dest);
  // The rule gets the converted source pixel and the current destination pixel, and its result
  // replaces the destination pixel.
  for (int32_t y = 0; y < destBlock.height(); y++) {
    RowPair row = blockRow(dest, destBlock, source, sourceOrigin, y);
    for (int32_t i = 0; i < row.count; i++) row.to[i] = rule(converted(row.from[i]), row.to[i]);
  }
}

void copyRows(NativeContext dest, const Rect& destBlock, NativeContext source, Point sourceOrigin) {
  if (dest == nullptr || source == nullptr) return;
  // Any colour conversion takes the per-pixel path, because memmove can only copy values
  // unchanged.
  if (!Conversion(source, dest).changesNothing()) {
    eachBlockPixel(dest, destBlock, source, sourceOrigin, [](uint32_t s, uint32_t) { return s; });
    return;
  }
  for (int32_t y = 0; y < destBlock.height(); y++) {
    RowPair row = blockRow(dest, destBlock, source, sourceOrigin, y);
    if (row.count <= 0) continue;
    // When the destination starts inside the source span further to the right, the loop copies
    // left to right over pixels it already wrote. With to == from + 1 and count 4, all four pixels
    // end up with from[0]'s value, where memmove would shift the row.
    if (copiesAsMemoryMove(row)) {
      std::memmove(row.to, row.from, static_cast<size_t>(row.count) * sizeof(uint32_t));
    } else {
      for (int32_t i = 0; i < row.count; i++) row.to[i] = row.from[i];
    }
  }
}

void plot(ContextTag* context, int32_t x, int32_t y, uint32_t color) {
  // A one-bit target stores only white or 0: exact white stays white and every other colour
  // becomes 0.
  if (uint32_t* pixel = context->pixelAt(x, y)) *pixel = context->monochrome() ? (color == white ? white : 0) : color;
}

// Cosmetic dotted pens alternate one pixel on, one off along the line.
bool penPaints(const PenTag* pen, int32_t step) {
  // The step counts from the start of the line, so a dotted pen paints steps 0, 2, 4 and so on.
  if (pen->style == nullPenStyle) return false;
  return pen->style != NativePenDotted || step % 2 == 0;
}

}  // namespace

bool isStockObject(const void* object) {
  return object == &stockBlackPen || object == &stockNullPen || object == &stockWhiteBrush || object == &stockFont;
}

// The row is dropped when y is outside the clip. Otherwise left and right are narrowed in place,
// so callers learn where the returned pointer starts.
uint32_t* ContextTag::row(int32_t y, int32_t& left, int32_t& right) {
  if (y < clip.top || y >= clip.bottom) return nullptr;
  left = std::max(left, clip.left);
  right = std::min(right, clip.right);
  if (left >= right) return nullptr;
  // Bitmap storage is row-major. Width 100, y 3, left 5 gives index 305. The clip set by select
  // keeps these indices inside the bitmap.
  if (bitmap) return &bitmap->pixels[static_cast<size_t>(y * bitmap->width + left)];
  // The display server narrows left and right again to what the window shows on the screen.
  return window ? window->server->windowRow(window, y, left, right) : nullptr;
}

uint32_t* ContextTag::pixelAt(int32_t x, int32_t y) {
  // x is a copy, so the narrowing done by row cannot reach the caller.
  int32_t right = x + 1;
  return row(y, x, right);
}

// A fresh, counted context holding the stock pen, brush and font. With no window the clip stays
// empty, so a memory context draws nothing until a bitmap is selected.
NativeContext windowContext(NativeWindow window) {
  auto* context = made(new ContextTag{});
  context->pen = &stockBlackPen;
  context->brush = &stockWhiteBrush;
  context->font = &stockFont;
  context->window = window;
  if (window) {
    Rect onScreen = window->server->screenRect(window);
    // The clip starts at the window's origin and covers its on-screen size.
    context->clip = {0, 0, onScreen.width(), onScreen.height()};
  }
  return context;
}

void releaseWindowContext(NativeWindow, NativeContext context) { freed(context); }

ContextTag* beginWindowPaint(WindowTag* window, const Rect& area) {
  ContextTag* context = windowContext(window);
  // A paint context may change only the painted area inside the window.
  context->clip = intersection(context->clip, area);
  return context;
}

// The context passed in plays no part; the new context starts with no bitmap and an empty clip.
NativeContext createMemoryContext(NativeContext) { return windowContext(nullptr); }
void deleteContext(NativeContext context) { freed(context); }

NativePen currentPen(NativeContext context) { return context->pen; }
NativeBrush currentBrush(NativeContext context) { return context->brush; }
NativeFont currentFont(NativeContext context) { return context->font; }
// Each select returns the previous object so the caller can put it back; nothing is freed here.
NativePen select(NativeContext context, NativePen pen) { return std::exchange(context->pen, pen); }
NativeBrush select(NativeContext context, NativeBrush brush) { return std::exchange(context->brush, brush); }
NativeFont select(NativeContext context, NativeFont font) { return std::exchange(context->font, font); }

NativeBitmap select(NativeContext context, NativeBitmap bitmap) {
  NativeBitmap previous = context->bitmap;
  context->bitmap = bitmap;
  // Selecting replaces any earlier clip with the whole bitmap, or with an empty clip for none.
  context->clip = bitmap ? Rect{0, 0, bitmap->width, bitmap->height} : emptyRect();
  return previous;
}

NativePen nullPen() { return &stockNullPen; }
// The width argument is ignored, because lineTo plots a single pixel per step.
NativePen createPen(int32_t nativeStyle, int32_t, uint32_t color) { return made(new PenTag{nativeStyle, color}); }
NativeBrush createSolidBrush(uint32_t color) { return made(new BrushTag{color}); }

// A new bitmap is black, or all 0 in one bit.
BitmapTag* blackBitmap(int32_t width, int32_t height, bool monochrome) {
  // A non-positive size gives no bitmap, and nothing is counted.
  if (width <= 0 || height <= 0) return nullptr;
  std::vector<uint32_t> pixels = takePixelStorage(static_cast<size_t>(width) * static_cast<size_t>(height));
  // Recycled storage may still hold an earlier bitmap's pixels, so it is cleared to black.
  std::fill(pixels.begin(), pixels.end(), 0u);
  return made(new BitmapTag{width, height, monochrome, std::move(pixels)});
}

NativeBitmap createCompatibleBitmap(NativeContext context, int32_t width, int32_t height) {
  // A bitmap made for a context with a one-bit bitmap selected is one-bit too; a null context
  // gives colour.
  return blackBitmap(width, height, context && context->monochrome());
}

NativeBitmap createMaskBitmap(int32_t width, int32_t height) { return blackBitmap(width, height, true); }

bool bitmapSize(NativeBitmap bitmap, int32_t& width, int32_t& height) {
  width = bitmap->width;
  height = bitmap->height;
  return true;
}

void deleteObject(NativePen pen) { freed(pen); }
void deleteObject(NativeBrush brush) { freed(brush); }
void deleteObject(NativeBitmap bitmap) {
  // The storage goes back to the pool before the tag is deleted, so the next bitmap of the same
  // size reuses it.
  if (bitmap != nullptr) returnPixelStorage(std::move(bitmap->pixels));
  freed(bitmap);
}

void setTransparentBackground(NativeContext context, bool transparent) { context->transparent = transparent; }
// Returns the previous background colour.
uint32_t setBackgroundColor(NativeContext context, uint32_t color) { return std::exchange(context->backgroundColor, color); }
void setTextColor(NativeContext context, uint32_t color) { context->textColor = color; }

void moveTo(NativeContext context, Point p) { context->penPosition = p; }

// Bresenham from the pen position, the end point left out, as GDI draws cosmetic pens.
void lineTo(NativeContext context, Point p) {
  Point from = context->penPosition;
  // The pen position moves to the end point even when nothing gets plotted.
  context->penPosition = p;
  int32_t dx = std::abs(p.x - from.x);
  int32_t dy = std::abs(p.y - from.y);
  int32_t stepX = from.x < p.x ? 1 : -1;
  int32_t stepY = from.y < p.y ? 1 : -1;
  // From (0,0) to (3,1): length 3, error starts at 1. The loop plots (0,0), (1,0) and (2,1), and
  // the end point (3,1) is left out. A zero-length line plots nothing.
  int32_t length = std::max(dx, dy);
  int32_t error = (dx > dy ? dx : -dy) / 2;
  Point at = from;
  for (int32_t step = 0; step < length; step++) {
    if (penPaints(context->pen, step)) plot(context, at.x, at.y, context->pen->color);
    int32_t before = error;
    // Both branches can fire in one step, which gives a diagonal move.
    if (before > -dx) {
      error -= dy;
      at.x += stepX;
    }
    if (before < dy) {
      error += dx;
      at.y += stepY;
    }
  }
}

void fillRect(NativeContext context, const Rect& r, NativeBrush brush) {
  // One-bit targets turn the brush colour to white or 0 here, because fillSpans stores the colour
  // as given.
  uint32_t color = context->monochrome() ? (brush->color == white ? white : 0) : brush->color;
  fillSpans(context, r, color);
}

void fillSpans(ContextTag* context, const Rect& area, uint32_t color) {
  for (int32_t y = area.top; y < area.bottom; y++) {
    int32_t left = area.left;
    int32_t right = area.right;
    if (uint32_t* pixels = context->row(y, left, right)) std::fill(pixels, pixels + (right - left), color);
  }
}

void copyBlock(NativeContext dest, const Rect& destBlock, NativeContext source, Point sourceOrigin, RasterOp op) {
  // A plain copy uses the row copier; every other op combines pixel by pixel.
  if (op == RasterOp::Copy) {
    copyRows(dest, destBlock, source, sourceOrigin);
    return;
  }
  eachBlockPixel(dest, destBlock, source, sourceOrigin, [op](uint32_t s, uint32_t d) { return combined(s, d, op); });
}

void blendBlock(NativeContext dest, const Rect& destBlock, NativeContext source, Point sourceOrigin, uint8_t alpha) {
  // One alpha applies to the whole block, and the source is converted before blending.
  eachBlockPixel(dest, destBlock, source, sourceOrigin, [alpha](uint32_t s, uint32_t d) { return blended(s, d, alpha); });
}

}  // namespace platform
