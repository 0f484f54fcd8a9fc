/*
 * Implements the toolkit's drawing calls on GDI, with contexts, pens, brushes, fonts and bitmaps
 * passed as the Win32 handles themselves, cast to the toolkit's opaque types. Each successful
 * create or acquire raises the native object count and each successful delete or release lowers
 * it, so the calls must stay paired. Each select returns the object it displaced, so it can be put
 * back before the caller deletes its own.
 */
#include <cstring>

#include "platform/NativeObjectCount.h"
#include "platform/win32/Win32Handles.h"
#include "platform/ModuleInstance.h"
#include "platform/win32/PngResource.h"

namespace platform {

namespace {

// Counts only a handle the system actually returned, so a failed creation leaves the count
// unchanged.
template <typename Handle>
Handle counted(Handle handle) {
  if (handle) countNativeObjectMade();
  return handle;
}

// Null and failed deletes are not counted; DeleteObject fails for an object still selected into a
// context, so such an object stays counted.
void deleteCounted(HGDIOBJ object) {
  if (object && DeleteObject(object)) countNativeObjectFreed();
}

// SelectObject returns the object the context held before, cast back to the same kind as the one
// selected.
template <typename Handle>
Handle selected(NativeContext context, Handle object) {
  return handleOf<Handle>(SelectObject(hdc(context), reinterpret_cast<HGDIOBJ>(object)));
}

DWORD rasterCode(RasterOp op) {
  switch (op) {
    case RasterOp::Copy:
      return SRCCOPY;
    case RasterOp::InvertedCopy:
      return NOTSRCCOPY;
    case RasterOp::And:
      return SRCAND;
    case RasterOp::Or:
      return SRCPAINT;
  }
  // Values outside the enumeration fall back to a plain copy.
  return SRCCOPY;
}

}  // namespace

// The window's context is counted like a created one and goes back through releaseWindowContext
// with the same window, not through deleteContext.
NativeContext windowContext(NativeWindow window) { return counted(toContext(GetDC(hwnd(window)))); }

// Only a successful release lowers the count.
void releaseWindowContext(NativeWindow window, NativeContext context) {
  if (ReleaseDC(hwnd(window), hdc(context))) countNativeObjectFreed();
}

NativeContext createMemoryContext(NativeContext compatibleWith) {
  return counted(toContext(CreateCompatibleDC(hdc(compatibleWith))));
}

void deleteContext(NativeContext context) {
  if (context && DeleteDC(hdc(context))) countNativeObjectFreed();
}

// These belong to the context and are not counted, so they are not for deleteObject.
NativePen currentPen(NativeContext context) { return handleOf<NativePen>(GetCurrentObject(hdc(context), OBJ_PEN)); }
NativeBrush currentBrush(NativeContext context) {
  return handleOf<NativeBrush>(GetCurrentObject(hdc(context), OBJ_BRUSH));
}
NativeFont currentFont(NativeContext context) { return handleOf<NativeFont>(GetCurrentObject(hdc(context), OBJ_FONT)); }
NativePen select(NativeContext context, NativePen pen) { return selected(context, pen); }
NativeBrush select(NativeContext context, NativeBrush brush) { return selected(context, brush); }
NativeFont select(NativeContext context, NativeFont font) { return selected(context, font); }
NativeBitmap select(NativeContext context, NativeBitmap bitmap) { return selected(context, bitmap); }

// A stock object: not counted, and it needs no deleting.
NativePen nullPen() { return handleOf<NativePen>(GetStockObject(NULL_PEN)); }

NativePen createPen(int32_t nativeStyle, int32_t width, uint32_t color) {
  // GDI takes the pen width from the x of the LOGPEN point; the y is not used.
  LOGPEN description{static_cast<UINT>(nativeStyle), {width, width}, color};
  return counted(handleOf<NativePen>(CreatePenIndirect(&description)));
}

// A brush the system cannot make leaves the caller with its previous one; the error is of no use.
NativeBrush createSolidBrush(uint32_t color) {
  LOGBRUSH description{BS_SOLID, color, 0};
  HBRUSH brush = CreateBrushIndirect(&description);
  if (brush == nullptr) GetLastError();
  return counted(handleOf<NativeBrush>(brush));
}

NativeFont createFont(const FontDescription& d) {
  LOGFONTA font{};
  font.lfHeight = d.height;
  font.lfWeight = d.weight;
  font.lfItalic = d.italic;
  font.lfUnderline = d.underline;
  font.lfCharSet = ANSI_CHARSET;
  font.lfOutPrecision = OUT_STRING_PRECIS;
  font.lfClipPrecision = CLIP_STROKE_PRECIS;
  font.lfQuality = DEFAULT_QUALITY;
  font.lfPitchAndFamily = d.pitchAndFamily;
  // The zeroed struct keeps the last byte of the face name as its terminator, so a name of
  // LF_FACESIZE or more characters is cut rather than overrun.
  strncpy(font.lfFaceName, d.faceName, LF_FACESIZE - 1);
  return counted(handleOf<NativeFont>(CreateFontIndirectA(&font)));
}

NativeBitmap createCompatibleBitmap(NativeContext context, int32_t width, int32_t height) {
  // Without a context the bitmap matches the screen; that screen context is borrowed and released
  // here and is not counted.
  HDC like = context ? hdc(context) : GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(like, width, height);
  if (context == nullptr) ReleaseDC(nullptr, like);
  return counted(handleOf<NativeBitmap>(bitmap));
}

NativeBitmap createMaskBitmap(int32_t width, int32_t height) {
  return counted(handleOf<NativeBitmap>(CreateBitmap(width, height, 1, 1, nullptr)));
}

// Top-down, so a pixel is one word at row * width + column.
NativeBitmap createDibSection(int32_t width, int32_t height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // The negative height makes the rows run top-down; at width 10, row 2 column 3 is word 2 * 10 +
  // 3 = 23.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  return counted(handleOf<NativeBitmap>(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0)));
}

NativeBitmap loadResourceBitmap(int32_t id) {
  HINSTANCE module = static_cast<HINSTANCE>(moduleInstance);
  // A resource id is 16 bits, so only the low word names it: 0x10065 loads 0x65. A stored bitmap
  // is tried first, a PNG resource of the same id second.
  int32_t name = id & 0xFFFF;
  if (HBITMAP stored = LoadBitmapA(module, MAKEINTRESOURCEA(name))) return counted(handleOf<NativeBitmap>(stored));
  return loadPngResource(module, name);
}

bool bitmapSize(NativeBitmap bitmap, int32_t& width, int32_t& height) {
  BITMAP description{};
  // Width and height are left untouched when the handle describes no object.
  if (GetObjectA(hbitmap(bitmap), sizeof description, &description) == 0) return false;
  width = description.bmWidth;
  height = description.bmHeight;
  return true;
}

void deleteObject(NativePen pen) { deleteCounted(reinterpret_cast<HGDIOBJ>(pen)); }
void deleteObject(NativeBrush brush) { deleteCounted(reinterpret_cast<HGDIOBJ>(brush)); }
void deleteObject(NativeFont font) { deleteCounted(reinterpret_cast<HGDIOBJ>(font)); }
void deleteObject(NativeBitmap bitmap) { deleteCounted(reinterpret_cast<HGDIOBJ>(bitmap)); }

void setTransparentBackground(NativeContext context, bool transparent) {
  SetBkMode(hdc(context), transparent ? TRANSPARENT : OPAQUE);
}

// Returns the colour it replaced, so the caller can restore it.
uint32_t setBackgroundColor(NativeContext context, uint32_t color) { return SetBkColor(hdc(context), color); }
void setTextColor(NativeContext context, uint32_t color) { SetTextColor(hdc(context), color); }
void moveTo(NativeContext context, Point p) { MoveToEx(hdc(context), p.x, p.y, nullptr); }
void lineTo(NativeContext context, Point p) { LineTo(hdc(context), p.x, p.y); }

void fillRect(NativeContext context, const Rect& r, NativeBrush brush) {
  // FillRect covers the left and top edges but not the right and bottom ones.
  RECT area{r.left, r.top, r.right, r.bottom};
  FillRect(hdc(context), &area, reinterpret_cast<HBRUSH>(brush));
}

void drawText(NativeContext context, const char* text, const Rect& r, TextPlacement placement) {
  RECT area{r.left, r.top, r.right, r.bottom};
  // Any placement other than centre or right is drawn on the left.
  UINT horizontal = placement == TextPlaceCenter ? DT_CENTER : placement == TextPlaceRight ? DT_RIGHT : DT_LEFT;
  // One line, centred vertically, with & drawn as itself rather than as a mnemonic underline.
  DrawTextA(hdc(context), text, static_cast<int>(strlen(text)), &area, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | horizontal);
}

void copyBlock(NativeContext dest, const Rect& destBlock, NativeContext source, Point sourceOrigin, RasterOp op) {
  BitBlt(hdc(dest), destBlock.left, destBlock.top, destBlock.width(), destBlock.height(), hdc(source), sourceOrigin.x,
         sourceOrigin.y, rasterCode(op));
}

void blendBlock(NativeContext dest, const Rect& destBlock, NativeContext source, Point sourceOrigin, uint8_t alpha) {
  // One constant alpha applies to the whole block with no per-pixel alpha, and source and
  // destination have the same size, so nothing is stretched.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, 0};
  AlphaBlend(hdc(dest), destBlock.left, destBlock.top, destBlock.width(), destBlock.height(), hdc(source),
             sourceOrigin.x, sourceOrigin.y, destBlock.width(), destBlock.height(), blend);
}

}  // namespace platform
