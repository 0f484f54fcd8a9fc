#include <ole2.h>

#include "platform/win32/Win32Handles.h"

namespace platform {

namespace {

// The system pointers of frame pointer kinds 1 to 6.
const WORD systemPointerIds[] = {32514 /* IDC_WAIT */,   32644 /* IDC_SIZEWE */,   32645 /* IDC_SIZENS */,
                                 32646 /* IDC_SIZEALL */, 32643 /* IDC_SIZENESW */, 32642 /* IDC_SIZENWSE */};

using DpiForWindow = UINT(WINAPI*)(HWND);

// Windows 10 tells each window's DPI; it is looked up here rather than imported so that the module
// still loads on the systems before it.
DpiForWindow windowDpiFunction() {
  static const auto function = reinterpret_cast<DpiForWindow>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
  return function;
}

// Older systems have one DPI for all screens, which any device context reports.
UINT systemDpi(HWND window) {
  HDC context = GetDC(window);
  if (!context) return USER_DEFAULT_SCREEN_DPI;
  int dpi = GetDeviceCaps(context, LOGPIXELSX);
  ReleaseDC(window, context);
  return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

UINT windowDpi(HWND window) {
  DpiForWindow dpiForWindow = windowDpiFunction();
  UINT dpi = dpiForWindow ? dpiForWindow(window) : 0;  // 0: not a window
  return dpi != 0 ? dpi : systemDpi(window);
}

}  // namespace

DisplayScale displayScaleOf(NativeWindow window) {
  return nearestDisplayScale(windowDpi(hwnd(window)) / static_cast<double>(USER_DEFAULT_SCREEN_DPI));
}

Point cursorPosition(NativeWindow) {
  POINT p{};
  GetCursorPos(&p);
  return {p.x, p.y};
}

NativeCursor currentCursor(NativeWindow) { return handleOf<NativeCursor>(GetCursor()); }

NativeCursor systemCursor(NativeWindow, int32_t kind) {
  if (kind < 1 || kind > 6) return nullptr;
  return handleOf<NativeCursor>(LoadCursorA(nullptr, MAKEINTRESOURCEA(systemPointerIds[kind - 1])));
}

void showCursor(NativeWindow, NativeCursor cursor) { SetCursor(handleOf<HCURSOR>(cursor)); }

uint32_t tickCount(NativeWindow) { return GetTickCount(); }

void initializeOle(NativeWindow) { OleInitialize(nullptr); }
void uninitializeOle(NativeWindow) { OleUninitialize(); }

}  // namespace platform
