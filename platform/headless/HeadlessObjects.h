#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"

// The objects behind the headless backend's handles.
namespace platform {

struct BitmapTag {
  int32_t width = 0;
  int32_t height = 0;
  bool monochrome = false;
  std::vector<uint32_t> pixels;  // native colour values; one-bit bitmaps hold only 0 and 0xFFFFFF
};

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

struct DisplayWindow;
struct WindowTag {
  DisplayWindow* display;  // the display the window's pixels live on
  Rect rect;               // on the display
  std::string title;
  WindowEvents* events;
  Rect pendingPaint;       // empty when nothing needs painting
  bool alive;
};

// The display's screen, shared by its windows.
struct DisplayWindow {
  int32_t width;
  int32_t height;
  Point screenOrigin;
  std::vector<uint32_t> pixels;
  std::vector<WindowTag*> children;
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

  // Device position to storage; none outside the clip.
  uint32_t* pixelAt(int32_t x, int32_t y);
  bool monochrome() const { return bitmap && bitmap->monochrome; }
};

// The objects a fresh context holds; deleting them does nothing.
bool isStockObject(const void* object);
ContextTag* beginWindowPaint(WindowTag* window, const Rect& area);
Rect emptyRect();
bool isEmpty(const Rect& r);
Rect intersection(const Rect& a, const Rect& b);
Rect unite(const Rect& a, const Rect& b);

}  // namespace platform
