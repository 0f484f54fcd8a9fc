/*
 * Reads back the state of the toolkit's Win32 windows for tests by asking the system directly:
 * client origin, an open popup menu's items, child windows, font height, style, pixels and the
 * process's GUI object counts. Each function turns the platform window into an HWND with hwnd()
 * and returns plain values, so tests can compare results without holding Win32 types.
 */
#include "platform/win32/testing/WindowDiagnostics.h"

#include "platform/win32/testing/HostWindow.h"
#include "platform/win32/Win32Handles.h"

namespace win32 {

using platform::hwnd;

Point clientOrigin(platform::NativeWindow window) {
  POINT origin{0, 0};
  ClientToScreen(hwnd(window), &origin);
  return {origin.x, origin.y};
}

std::vector<MenuItemSeen> openMenuItems() {
  std::vector<MenuItemSeen> items;
  HWND menuWindow = FindWindowA("#32768", nullptr);
  if (menuWindow == nullptr) return items;
  // The menu window answers this message with its HMENU. A null handle gives a count of 0, so
  // nothing is read and the result stays empty.
  auto menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, 0x01E1 /* MN_GETHMENU */, 0, 0));
  int count = menu ? GetMenuItemCount(menu) : 0;
  for (int i = 0; i < count; i++) {
    // Zeroed first, so an item whose text cannot be read is pushed as an empty string. The buffer
    // holds up to 255 characters plus the terminator.
    char text[256] = "";
    GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    items.push_back({text, GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION)});
  }
  return items;
}

platform::NativeWindow findChild(platform::NativeWindow parent, const std::string& className) {
  return platform::toWindow(FindWindowExA(hwnd(parent), nullptr, className.c_str(), nullptr));
}

int32_t windowFontHeight(platform::NativeWindow window) {
  auto font = reinterpret_cast<HFONT>(SendMessageA(hwnd(window), WM_GETFONT, 0, 0));
  LOGFONTA description{};
  // A window without a font and a failed GetObjectA both give 0.
  if (font == nullptr || GetObjectA(font, sizeof description, &description) == 0) return 0;
  return description.lfHeight;
}

uint32_t windowStyle(platform::NativeWindow window) {
  return static_cast<uint32_t>(GetWindowLongPtrA(hwnd(window), GWL_STYLE));
}

void bringToFront(platform::NativeWindow window) {
  SetForegroundWindow(hwnd(window));
  // SetForegroundWindow activates the window and SetFocus gives it the keyboard. Pumping then lets
  // the resulting activation and focus messages be handled before the test goes on.
  SetFocus(hwnd(window));
  pumpMessages();
}


GuiObjects guiObjects() {
  HANDLE self = GetCurrentProcess();
  return {GetGuiResources(self, GR_GDIOBJECTS), GetGuiResources(self, GR_USEROBJECTS)};
}

uint32_t windowPixel(platform::NativeWindow window, Point at) {
  HDC context = GetDC(hwnd(window));
  COLORREF color = GetPixel(context, at.x, at.y);
  // The context is released before returning, so no call leaves a window DC held.
  ReleaseDC(hwnd(window), context);
  return color;
}

}  // namespace win32
