/*
 * Provides test helpers for the win32 backend. It creates a visible top-level host window of its
 * own class to parent editors, reads window facts (class, title, placement, style, font, pixel)
 * and sends mouse messages straight to a window. UserInput collects pointer and key steps through
 * chained calls. start runs them on a thread of their own through xdotool, and finish pumps this
 * thread's messages until that thread ends, so the windows answer the input as it arrives.
 * Destroying a UserInput waits for its thread.
 */
#include "platform/win32/HostWindow.h"

#include <functional>

#include "platform/InputFlags.h"
#include "platform/win32/Win32Handles.h"

namespace win32 {

using platform::hwnd;

namespace {

const char hostClassName[] = "DravenholHostWindow";

void registerHostClass() {
  WNDCLASSA hostClass{};
  // The class is registered once per process image; later host windows find it and skip
  // registration. Default handling is the window's only behaviour.
  if (GetClassInfoA(GetModuleHandleA(nullptr), hostClassName, &hostClass)) return;
  hostClass.lpfnWndProc = DefWindowProcA;
  hostClass.hInstance = GetModuleHandleA(nullptr);
  hostClass.lpszClassName = hostClassName;
  RegisterClassA(&hostClass);
}

std::string textOf(int (*read)(HWND, LPSTR, int), platform::NativeWindow window) {
  // Text longer than 255 characters is cut, and a failed read leaves it empty.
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
  // Turns the screen rectangle into the parent's client pixels; a window without a parent keeps
  // screen pixels.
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
  // The down message reports the left button held whichever button is pressed; the up message
  // reports none.
  SendMessageA(hwnd(window), message(button, true), MK_LBUTTON, static_cast<LPARAM>(positionWord));
}

void sendButtonUp(platform::NativeWindow window, Button button, uint32_t positionWord) {
  SendMessageA(hwnd(window), message(button, false), 0, static_cast<LPARAM>(positionWord));
}

void sendMouseMove(platform::NativeWindow window, uint32_t positionWord, int32_t held) {
  const struct {
    int32_t flag;
    WPARAM key;
  } keys[] = {{ButtonLeft, MK_LBUTTON}, {ButtonMiddle, MK_MBUTTON}, {ButtonRight, MK_RBUTTON},
              {KeyShift, MK_SHIFT},     {KeyControl, MK_CONTROL}};
  WPARAM reported = 0;
  for (const auto& key : keys) {
    if (held & key.flag) reported |= key.key;
  }
  SendMessageA(hwnd(window), WM_MOUSEMOVE, reported, static_cast<LPARAM>(positionWord));
}

void invalidate(platform::NativeWindow window) { InvalidateRect(hwnd(window), nullptr, FALSE); }

void sendPaintWithoutUpdate(platform::NativeWindow window) {
  // Emptying the update region first means the window paints with nothing left to update.
  ValidateRect(hwnd(window), nullptr);
  SendMessageA(hwnd(window), WM_PAINT, 0, 0);
}

void pumpMessages() {
  MSG message;
  // Takes only what is already queued and returns without waiting for more.
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    // As a host's loop does: typed keys reach an edit control as characters.
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

}  // namespace win32

namespace win32 {

namespace {

// Button numbers as xdotool names them: 1 left, 2 middle, 3 right.
const char* buttonNumber(Button button) {
  switch (button) {
    case Button::Right:
      return "3";
    case Button::Middle:
      return "2";
    case Button::Left:
      break;
  }
  return "1";
}

// The input goes through the X server the program's windows are on, as a user's does: wine runs the
// Unix program itself and hears of the input as of any other.
void xdotool(const std::string& arguments) {
  // CreateProcessA may write into the command line, hence the mutable buffer below.
  std::string command = "/usr/bin/xdotool " + arguments;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) return;
  // Waits at most ten seconds and then goes on whether the tool ended or not; a tool that cannot
  // be started is skipped silently.
  WaitForSingleObject(process.hProcess, 10000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

std::string keyName(uint8_t virtualKey) {
  switch (virtualKey) {
    case VK_RETURN:
      return "Return";
    case VK_DOWN:
      return "Down";
    case VK_UP:
      return "Up";
    case VK_ESCAPE:
      return "Escape";
    default:
      // Letters and digits have virtual-key codes equal to their upper-case characters, so 'A'
      // gives "A".
      return std::string(1, static_cast<char>(virtualKey));
  }
}

}  // namespace

// The steps run in order on the script's thread, so any data a step reaches through `then` must
// outlive it.
struct UserInput::Script {
  std::vector<std::function<void()>> steps;
  HANDLE thread = nullptr;

  static DWORD WINAPI run(void* self) {
    for (auto& step : static_cast<Script*>(self)->steps) step();
    return 0;
  }
};

UserInput::UserInput() : script_(new Script) {}

// Waits without limit, so no step can still be running once the script is deleted.
UserInput::~UserInput() {
  if (script_->thread) {
    WaitForSingleObject(script_->thread, INFINITE);
    CloseHandle(script_->thread);
  }
  delete script_;
}

UserInput& UserInput::click(Point screen, Button button, int32_t holdMillis) {
  // 50 ms settle before the press, the button held for holdMillis, and 50 ms after the release.
  return moveTo(screen).pause(50).press(button).pause(holdMillis).release(button).pause(50);
}

UserInput& UserInput::moveTo(Point screen) {
  script_->steps.push_back([screen] { xdotool("mousemove " + std::to_string(screen.x) + " " + std::to_string(screen.y)); });
  return *this;
}

UserInput& UserInput::press(Button button) {
  script_->steps.push_back([button] { xdotool(std::string("mousedown ") + buttonNumber(button)); });
  return *this;
}

UserInput& UserInput::release(Button button) {
  script_->steps.push_back([button] { xdotool(std::string("mouseup ") + buttonNumber(button)); });
  return *this;
}

UserInput& UserInput::type(const std::string& text) {
  // xdotool waits 30 ms between typed characters.
  script_->steps.push_back([text] { xdotool("type --delay 30 \"" + text + "\""); });
  return *this;
}

UserInput& UserInput::key(uint8_t virtualKey) {
  script_->steps.push_back([virtualKey] { xdotool("key " + keyName(virtualKey)); });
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

// The steps run on another thread so this one stays free to pump the messages they cause.
void UserInput::start() { script_->thread = CreateThread(nullptr, 0, Script::run, script_, 0, nullptr); }

void UserInput::finish() {
  while (script_->thread && WaitForSingleObject(script_->thread, 10) == WAIT_TIMEOUT) pumpMessages();
  pumpMessages();
}

void pumpMessagesFor(int32_t millis) {
  DWORD start = GetTickCount();
  // Unsigned subtraction keeps the elapsed time right across a wrap of the tick count.
  while (GetTickCount() - start < static_cast<DWORD>(millis)) {
    pumpMessages();
    Sleep(10);
  }
}

Point clientOrigin(platform::NativeWindow window) {
  POINT origin{0, 0};
  // Adding this to a client position gives the screen point that moveTo wants.
  ClientToScreen(hwnd(window), &origin);
  return {origin.x, origin.y};
}

std::vector<MenuItemSeen> openMenuItems() {
  std::vector<MenuItemSeen> items;
  // Empty when no popup menu window is open.
  HWND menuWindow = FindWindowA("#32768", nullptr);
  if (menuWindow == nullptr) return items;
  auto menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, 0x01E1 /* MN_GETHMENU */, 0, 0));
  int count = menu ? GetMenuItemCount(menu) : 0;
  for (int i = 0; i < count; i++) {
    char text[256] = "";
    GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    // Each item's text (cut at 255 characters) with its state flags, by position.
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
  // As the font stores it: negative for a character height. 0 when the window has no font set.
  return description.lfHeight;
}

uint32_t windowStyle(platform::NativeWindow window) {
  return static_cast<uint32_t>(GetWindowLongPtrA(hwnd(window), GWL_STYLE));
}

void bringToFront(platform::NativeWindow window) {
  SetForegroundWindow(hwnd(window));
  SetFocus(hwnd(window));
  // Pumping lets the focus messages arrive before the next input.
  pumpMessages();
}

}  // namespace win32

namespace win32 {

GuiObjects guiObjects() {
  HANDLE self = GetCurrentProcess();
  // GDI and USER object counts of this process, compared before and after a test's steps.
  return {GetGuiResources(self, GR_GDIOBJECTS), GetGuiResources(self, GR_USEROBJECTS)};
}

uint32_t windowPixel(platform::NativeWindow window, Point at) {
  HDC context = GetDC(hwnd(window));
  // The point is in client pixels; the result is a COLORREF.
  COLORREF color = GetPixel(context, at.x, at.y);
  ReleaseDC(hwnd(window), context);
  return color;
}

}  // namespace win32
