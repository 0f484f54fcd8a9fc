/*
 * Gives the test host its Win32 side. It makes a plain top-level parent window and reads back the
 * class names, titles and placement of windows. It sends mouse and paint messages straight to a
 * window's procedure with SendMessageA, and it runs this thread's message queue so that posted
 * messages and paints reach the editor's windows.
 */
#include "platform/win32/testing/HostWindow.h"

#include <functional>

#include "platform/InputFlags.h"
#include "platform/win32/Win32Handles.h"

namespace win32 {

using platform::hwnd;

namespace {

const char hostClassName[] = "DravenholHostWindow";

// The class is registered once per process and left registered, so any number of HostWindows share
// it. Because its procedure is DefWindowProcA, the parent has no behaviour of its own.
void registerHostClass() {
  WNDCLASSA hostClass{};
  if (GetClassInfoA(GetModuleHandleA(nullptr), hostClassName, &hostClass)) return;
  hostClass.lpfnWndProc = DefWindowProcA;
  hostClass.hInstance = GetModuleHandleA(nullptr);
  hostClass.lpszClassName = hostClassName;
  RegisterClassA(&hostClass);
}

// Text longer than 255 characters comes back cut short.
std::string textOf(int (*read)(HWND, LPSTR, int), platform::NativeWindow window) {
  char text[256] = "";
  read(hwnd(window), text, sizeof text);
  return text;
}

int readClassName(HWND window, LPSTR text, int size) { return GetClassNameA(window, text, size); }
int readTitle(HWND window, LPSTR text, int size) { return GetWindowTextA(window, text, size); }

// Left and any value not listed map to the left-button messages.
UINT message(Button button, bool down) {
  switch (button) {
    case Button::Right:
      return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case Button::Middle:
      return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    case Button::Left:
      break;
  }
  return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
}

}  // namespace

HostWindow::HostWindow(int32_t width, int32_t height) {
  registerHostClass();
  window_ = platform::toWindow(CreateWindowExA(0, hostClassName, "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, width,
                                               height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr));
}

HostWindow::~HostWindow() { DestroyWindow(hwnd(window_)); }

void declareDpiAware() { SetProcessDPIAware(); }

void* programInstance() { return GetModuleHandleA(nullptr); }
std::string windowClassName(platform::NativeWindow window) { return textOf(readClassName, window); }
std::string windowTitle(platform::NativeWindow window) { return textOf(readTitle, window); }

Rect windowPlacement(platform::NativeWindow window) {
  RECT r{};
  GetWindowRect(hwnd(window), &r);
  // GetWindowRect gives the outer rectangle in screen coordinates. Its two corners are then mapped
  // into the parent's client coordinates; for a window with no parent they stay in screen
  // coordinates.
  MapWindowPoints(nullptr, GetParent(hwnd(window)), reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right, r.bottom};
}

platform::NativeWindow windowParent(platform::NativeWindow window) { return platform::toWindow(GetParent(hwnd(window))); }
bool isWindowAlive(platform::NativeWindow window) { return IsWindow(hwnd(window)) != 0; }

bool isClassRegistered(const std::string& className) {
  WNDCLASSA found{};
  return GetClassInfoA(GetModuleHandleA(nullptr), className.c_str(), &found) != 0;
}

void sendButtonDown(platform::NativeWindow window, Button button, uint32_t positionWord) {
  SendMessageA(hwnd(window), message(button, true), MK_LBUTTON, static_cast<LPARAM>(positionWord));
}

// A zero keys word reports no button or key held after the release.
void sendButtonUp(platform::NativeWindow window, Button button, uint32_t positionWord) {
  SendMessageA(hwnd(window), message(button, false), 0, static_cast<LPARAM>(positionWord));
}

void sendMouseMove(platform::NativeWindow window, uint32_t positionWord, int32_t held) {
  const struct {
    int32_t flag;
    WPARAM key;
  } keys[] = {{ButtonLeft, MK_LBUTTON}, {ButtonMiddle, MK_MBUTTON}, {ButtonRight, MK_RBUTTON},
              {KeyShift, MK_SHIFT},     {KeyControl, MK_CONTROL}};
  // Alt has no MK_ bit because the frame reads Alt from the key state instead. For ButtonLeft |
  // KeyShift the word becomes MK_LBUTTON | MK_SHIFT.
  WPARAM reported = 0;
  for (const auto& key : keys) {
    if (held & key.flag) reported |= key.key;
  }
  SendMessageA(hwnd(window), WM_MOUSEMOVE, reported, static_cast<LPARAM>(positionWord));
}

void invalidate(platform::NativeWindow window) { InvalidateRect(hwnd(window), nullptr, FALSE); }

void sendPaintWithoutUpdate(platform::NativeWindow window) {
  // With no update region, the frame's paint handler finds nothing to draw and passes the message
  // to the default procedure.
  ValidateRect(hwnd(window), nullptr);
  SendMessageA(hwnd(window), WM_PAINT, 0, 0);
}

void pumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    // As a host's loop does: typed keys reach an edit control as characters.
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

void pumpMessagesFor(int32_t millis) {
  DWORD start = GetTickCount();
  // Unsigned subtraction keeps the elapsed time right across the tick counter's wrap. The 10 ms
  // sleep can make the wait end up to one step late.
  while (GetTickCount() - start < static_cast<DWORD>(millis)) {
    pumpMessages();
    Sleep(10);
  }
}

}  // namespace win32
