#include "platform/NativeObjectCount.h"
#include "platform/win32/Win32Handles.h"

namespace platform {

namespace {

HMENU hmenu(NativeMenu menu) { return reinterpret_cast<HMENU>(menu); }

// The choice arrives as a command message for the owner; take it before the owner sees it. Only a
// menu choice counts, not an accelerator or a control's notification.
int32_t takeChosenCommand(HWND owner) {
  MSG command;
  if (!PeekMessageA(&command, owner, WM_COMMAND, WM_COMMAND, PM_REMOVE)) return -1;
  if (command.wParam >= 65536) return -1;
  return static_cast<int32_t>(LOWORD(command.wParam));
}

// The click that closed the menu must not reach the owner as a press of its own.
void discardButtonMessages(HWND owner) {
  MSG button;
  for (int i = 0; i < 2; i++) PeekMessageA(&button, owner, WM_LBUTTONDOWN, WM_MBUTTONUP, PM_REMOVE);
}

}  // namespace

NativeMenu createPopupMenu() {
  HMENU menu = CreatePopupMenu();
  if (menu) countNativeObjectMade();
  return handleOf<NativeMenu>(menu);
}

bool appendMenuItem(NativeMenu menu, uint32_t flags, int32_t command, const char* text, NativeMenu submenu) {
  UINT_PTR item = (flags & MenuItemPopup) ? reinterpret_cast<UINT_PTR>(hmenu(submenu)) : static_cast<UINT_PTR>(command);
  return AppendMenuA(hmenu(menu), flags, item, text) != 0;
}

void destroyMenu(NativeMenu menu) {
  if (menu && DestroyMenu(hmenu(menu))) countNativeObjectFreed();
}

int32_t trackPopupMenu(NativeMenu menu, Point screen, bool rightButton, NativeWindow owner) {
  UINT button = rightButton ? TPM_RIGHTBUTTON : TPM_LEFTBUTTON;
  BOOL tracked = TrackPopupMenu(hmenu(menu), button, screen.x, screen.y, 0, hwnd(owner), nullptr);
  int32_t chosen = tracked ? takeChosenCommand(hwnd(owner)) : -1;
  discardButtonMessages(hwnd(owner));
  return chosen;
}

}  // namespace platform
