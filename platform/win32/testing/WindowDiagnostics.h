#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"

// What a test reads back of the windows Win32 made for the toolkit: where they are, their text,
// font, style and pixels, an open menu's items, the process's GUI objects.
namespace win32 {

// Where a window's client area starts on the screen.
Point clientOrigin(platform::NativeWindow window);

// The open popup menu's items as the system holds them: text and MF_ flags, in order; empty when no
// menu is open.
struct MenuItemSeen {
  std::string text;
  uint32_t flags;
};
std::vector<MenuItemSeen> openMenuItems();

// The first child of `parent` whose class is `className` (any letter case), or none.
platform::NativeWindow findChild(platform::NativeWindow parent, const std::string& className);
// The height of the window's font as its LOGFONT gives it; 0 without a font.
int32_t windowFontHeight(platform::NativeWindow window);
uint32_t windowStyle(platform::NativeWindow window);
// Makes the window the one that takes the keyboard.
void bringToFront(platform::NativeWindow window);

// The process's live GDI and USER objects as the system counts them (0 where it does not).
struct GuiObjects {
  uint32_t gdi;
  uint32_t user;
};
GuiObjects guiObjects();
// The colour of a screen pixel of the window's client area (red + 256 green + 65536 blue).
uint32_t windowPixel(platform::NativeWindow window, Point at);

}  // namespace win32
