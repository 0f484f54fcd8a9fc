#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/headless/DisplayProbe.h"
#include "platform/headless/DisplayServer.h"

// The objects behind the headless backend's handles.
namespace platform {

struct BitmapTag {
  int32_t width = 0;
  int32_t height = 0;
  bool monochrome = false;
  std::vector<uint32_t> pixels;  // native colour values; one-bit bitmaps hold only 0 and 0xFFFFFF
};

// Pixel storage for bitmaps, recycled: a deleted bitmap's storage goes back and the next bitmap of
// the same size takes it, so that opening an editor again neither maps nor clears fresh memory for
// its pictures. What a taken storage holds is unspecified.
std::vector<uint32_t> takePixelStorage(size_t count);
void returnPixelStorage(std::vector<uint32_t> pixels);

struct PenTag {
  int32_t style;  // 0 solid, 2 dotted, 5 draws nothing
  uint32_t color;
};

struct BrushTag {
  uint32_t color;
};

struct FontFace;
struct FontTag {
  FontDescription description;
  std::string faceName;
  FontFace* face;  // none when no face could be found: text then draws nothing
};

// Every window handle of the headless backend starts with the display server that shows it and the
// probe of a display made for checking (none on a real one); what else a window holds is the
// server's own business.
struct WindowTag {
  headless::DisplayServer* server;
  headless::DisplayProbe* probe;
};

// A popup menu as the backend builds it; the display reads it when it shows the menu.
struct MenuItemTag {
  uint32_t flags;
  int32_t command;
  std::string text;
  MenuTag* submenu;
};

struct MenuTag {
  std::vector<MenuItemTag> items;
};

// A device context draws either into the bitmap selected into it or onto a window's display.
struct ContextTag {
  BitmapTag* bitmap = nullptr;
  WindowTag* window = nullptr;
  Rect clip{0, 0, 0, 0};  // device pixels that may change
  PenTag* pen;
  BrushTag* brush;
  FontTag* font;
  uint32_t textColor = 0x000000;
  uint32_t backgroundColor = 0xFFFFFF;
  bool transparent = false;
  Point penPosition{0, 0};

  // The stored pixels of row y from left to right (device pixels, right exclusive), narrowed to the
  // clip and to what the storage holds: the pixel at the narrowed left, the rest following it; none
  // when nothing of the row is left.
  uint32_t* row(int32_t y, int32_t& left, int32_t& right);
  // Device position to storage; none outside the clip.
  uint32_t* pixelAt(int32_t x, int32_t y);
  bool monochrome() const { return bitmap && bitmap->monochrome; }
};

// The objects a fresh context holds; deleting them does nothing.
bool isStockObject(const void* object);
// A context for painting `area` of a window, as the window's paint message gets it.
ContextTag* beginWindowPaint(WindowTag* window, const Rect& area);
// How wide drawText draws `text` in the context's font, in pixels.
int32_t textWidth(ContextTag* context, const char* text);
// Sets every pixel of `area` that the context may change to a stored value.
void fillSpans(ContextTag* context, const Rect& area, uint32_t color);

}  // namespace platform
