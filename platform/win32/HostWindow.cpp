#include "platform/win32/HostWindow.h"

#include <functional>

#include "platform/win32/Win32Handles.h"

namespace win32 {

using platform::hwnd;

namespace {

const char hostClassName[] = "DravenholHostWindow";

void registerHostClass() {
  WNDCLASSA hostClass{};
  if (GetClassInfoA(GetModuleHandleA(nullptr), hostClassName, &hostClass)) return;
  hostClass.lpfnWndProc = DefWindowProcA;
  hostClass.hInstance = GetModuleHandleA(nullptr);
  hostClass.lpszClassName = hostClassName;
  RegisterClassA(&hostClass);
}

std::string textOf(int (*read)(HWND, LPSTR, int), platform::NativeWindow window) {
  char text[256] = "";
  read(hwnd(window), text, sizeof text);
  return text;
}

int readClassName(HWND window, LPSTR text, int size) { return GetClassNameA(window, text, size); }
int readTitle(HWND window, LPSTR text, int size) { return GetWindowTextA(window, text, size); }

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

void* programInstance() { return GetModuleHandleA(nullptr); }
std::string windowClassName(platform::NativeWindow window) { return textOf(readClassName, window); }
std::string windowTitle(platform::NativeWindow window) { return textOf(readTitle, window); }

Rect windowPlacement(platform::NativeWindow window) {
  RECT r{};
  GetWindowRect(hwnd(window), &r);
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

void sendButtonUp(platform::NativeWindow window, Button button, uint32_t positionWord) {
  SendMessageA(hwnd(window), message(button, false), 0, static_cast<LPARAM>(positionWord));
}

void sendMouseMove(platform::NativeWindow window, uint32_t positionWord) {
  SendMessageA(hwnd(window), WM_MOUSEMOVE, 0, static_cast<LPARAM>(positionWord));
}

void invalidate(platform::NativeWindow window) { InvalidateRect(hwnd(window), nullptr, FALSE); }

void sendPaintWithoutUpdate(platform::NativeWindow window) {
  ValidateRect(hwnd(window), nullptr);
  SendMessageA(hwnd(window), WM_PAINT, 0, 0);
}

void pumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

}  // namespace win32

namespace win32 {

namespace {

DWORD buttonFlag(Button button, bool down) {
  switch (button) {
    case Button::Right:
      return down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
    case Button::Middle:
      return down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP;
    case Button::Left:
      break;
  }
  return down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
}

void sendMouse(DWORD flags, LONG x = 0, LONG y = 0) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = x;
  input.mi.dy = y;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof input);
}

void sendKey(WORD virtualKey, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  SendInput(1, &input, sizeof input);
}

// The screen point in the 0..65535 range absolute mouse input takes.
void moveMouse(Point screen) {
  int width = GetSystemMetrics(SM_CXSCREEN);
  int height = GetSystemMetrics(SM_CYSCREEN);
  sendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, MulDiv(screen.x, 65535, width - 1),
            MulDiv(screen.y, 65535, height - 1));
}

void typeCharacter(char c) {
  SHORT mapped = VkKeyScanA(c);
  bool shifted = (mapped & 0x100) != 0;
  if (shifted) sendKey(VK_SHIFT, true);
  sendKey(static_cast<WORD>(mapped & 0xFF), true);
  sendKey(static_cast<WORD>(mapped & 0xFF), false);
  if (shifted) sendKey(VK_SHIFT, false);
  Sleep(20);
}

}  // namespace

struct UserInput::Script {
  std::vector<std::function<void()>> steps;
  HANDLE thread = nullptr;

  static DWORD WINAPI run(void* self) {
    for (auto& step : static_cast<Script*>(self)->steps) step();
    return 0;
  }
};

UserInput::UserInput() : script_(new Script) {}

UserInput::~UserInput() {
  if (script_->thread) {
    WaitForSingleObject(script_->thread, INFINITE);
    CloseHandle(script_->thread);
  }
  delete script_;
}

UserInput& UserInput::click(Point screen, Button button, int32_t holdMillis) {
  return moveTo(screen).pause(50).press(button).pause(holdMillis).release(button).pause(50);
}

UserInput& UserInput::moveTo(Point screen) {
  script_->steps.push_back([screen] { moveMouse(screen); });
  return *this;
}

UserInput& UserInput::press(Button button) {
  script_->steps.push_back([button] { sendMouse(buttonFlag(button, true)); });
  return *this;
}

UserInput& UserInput::release(Button button) {
  script_->steps.push_back([button] { sendMouse(buttonFlag(button, false)); });
  return *this;
}

UserInput& UserInput::type(const std::string& text) {
  script_->steps.push_back([text] {
    for (char c : text) typeCharacter(c);
  });
  return *this;
}

UserInput& UserInput::key(uint8_t virtualKey) {
  script_->steps.push_back([virtualKey] {
    sendKey(virtualKey, true);
    sendKey(virtualKey, false);
    Sleep(20);
  });
  return *this;
}

UserInput& UserInput::pause(int32_t millis) {
  script_->steps.push_back([millis] { Sleep(static_cast<DWORD>(millis)); });
  return *this;
}

UserInput& UserInput::then(void (*step)(void* data), void* data) {
  script_->steps.push_back([step, data] { step(data); });
  return *this;
}

void UserInput::start() { script_->thread = CreateThread(nullptr, 0, Script::run, script_, 0, nullptr); }

void UserInput::finish() {
  while (script_->thread && WaitForSingleObject(script_->thread, 10) == WAIT_TIMEOUT) pumpMessages();
  pumpMessages();
}

Point clientOrigin(platform::NativeWindow window) {
  POINT origin{0, 0};
  ClientToScreen(hwnd(window), &origin);
  return {origin.x, origin.y};
}

std::vector<MenuItemSeen> openMenuItems() {
  std::vector<MenuItemSeen> items;
  HWND menuWindow = FindWindowA("#32768", nullptr);
  if (menuWindow == nullptr) return items;
  auto menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, 0x01E1 /* MN_GETHMENU */, 0, 0));
  int count = menu ? GetMenuItemCount(menu) : 0;
  for (int i = 0; i < count; i++) {
    char text[256] = "";
    GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    items.push_back({text, GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION)});
  }
  return items;
}

platform::NativeWindow findChild(platform::NativeWindow parent, const std::string& className) {
  return platform::toWindow(FindWindowExA(hwnd(parent), nullptr, className.c_str(), nullptr));
}

std::string windowText(platform::NativeWindow window) { return textOf(readTitle, window); }

int32_t windowFontHeight(platform::NativeWindow window) {
  auto font = reinterpret_cast<HFONT>(SendMessageA(hwnd(window), WM_GETFONT, 0, 0));
  LOGFONTA description{};
  if (font == nullptr || GetObjectA(font, sizeof description, &description) == 0) return 0;
  return description.lfHeight;
}

bool hasKeyboardFocus(platform::NativeWindow window) { return GetFocus() == hwnd(window); }

uint32_t windowStyle(platform::NativeWindow window) {
  return static_cast<uint32_t>(GetWindowLongPtrA(hwnd(window), GWL_STYLE));
}

void bringToFront(platform::NativeWindow window) {
  SetForegroundWindow(hwnd(window));
  SetFocus(hwnd(window));
  pumpMessages();
}

}  // namespace win32

namespace win32 {

GuiObjects guiObjects() {
  HANDLE self = GetCurrentProcess();
  return {GetGuiResources(self, GR_GDIOBJECTS), GetGuiResources(self, GR_USEROBJECTS)};
}

uint32_t windowPixel(platform::NativeWindow window, Point at) {
  HDC context = GetDC(hwnd(window));
  COLORREF color = GetPixel(context, at.x, at.y);
  ReleaseDC(hwnd(window), context);
  return color;
}

}  // namespace win32
