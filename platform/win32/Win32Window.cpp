#include <cstdio>

#include "platform/InputFlags.h"
#include "platform/NativeObjectCount.h"
#include "platform/win32/Win32Editing.h"
#include "platform/win32/Win32Handles.h"
#include "platform/ModuleInstance.h"

namespace platform {

namespace {

// Every frame of every plug-in instance in the process shares one class, registered by the first
// frame and removed by the last.
char frameClassName[15] = "";
int32_t frameClassUsers = 0;

HINSTANCE module() { return static_cast<HINSTANCE>(moduleInstance); }

WindowEvents* eventsOf(HWND window) { return reinterpret_cast<WindowEvents*>(GetWindowLongPtrA(window, GWLP_USERDATA)); }

LRESULT paint(HWND window, WindowEvents* events) {
  RECT update;
  if (!GetUpdateRect(window, &update, FALSE)) return DefWindowProcA(window, WM_PAINT, 0, 0);
  PAINTSTRUCT paint;
  HDC context = BeginPaint(window, &paint);
  const RECT& area = paint.rcPaint;
  events->paintRequested(toContext(context), {area.left, area.top, area.right, area.bottom});
  EndPaint(window, &paint);
  return 0;
}

// The edit control over a field being edited asks for its colours: the field's, with a background
// brush the field keeps and deletes.
LRESULT editColors(HWND window, WPARAM context, LPARAM edit) {
  EditControlEvents* field = editEventsOf(reinterpret_cast<HWND>(edit));
  if (field == nullptr) return DefWindowProcA(window, WM_CTLCOLOREDIT, context, edit);
  SetTextColor(reinterpret_cast<HDC>(context), field->editInkColor());
  SetBkColor(reinterpret_cast<HDC>(context), field->editPaperColor());
  HBRUSH brush = CreateSolidBrush(field->editPaperColor());
  if (brush) countNativeObjectMade();
  field->takeEditBrush(handleOf<NativeBrush>(brush));
  return reinterpret_cast<LRESULT>(brush);
}

LRESULT measureMenuItem(HWND window, WPARAM first, LPARAM second, WindowEvents* events) {
  auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(second);
  Point size{0, 0};
  if (item->CtlType != ODT_MENU || item->itemData == 0 || !events->measureMenuItem(item->itemData, size)) {
    return DefWindowProcA(window, WM_MEASUREITEM, first, second);
  }
  item->itemWidth = static_cast<UINT>(size.x);
  item->itemHeight = static_cast<UINT>(size.y);
  return TRUE;
}

LRESULT drawMenuItem(HWND window, WPARAM first, LPARAM second, WindowEvents* events) {
  auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(second);
  if (item->CtlType != ODT_MENU || item->itemData == 0) return DefWindowProcA(window, WM_DRAWITEM, first, second);
  int32_t state = ((item->itemState & ODS_CHECKED) ? 1 : 0) | ((item->itemState & ODS_DISABLED) ? 2 : 0) |
                  ((item->itemState & ODS_SELECTED) ? 4 : 0);
  const RECT& r = item->rcItem;
  Rect area{r.left, r.top, r.right, r.bottom + 1};
  if (!events->drawMenuItem(item->itemData, static_cast<int32_t>(item->itemID), state, toContext(item->hDC), area)) {
    return DefWindowProcA(window, WM_DRAWITEM, first, second);
  }
  return TRUE;
}

// The position words arrive unsigned: 0xFFFF is 65535, not -1.
Point pressPosition(LPARAM position) {
  return {static_cast<int32_t>(LOWORD(position)), static_cast<int32_t>(HIWORD(position))};
}

// While the window holds the pointer it may be left or above the window: these words are signed.
Point capturedPosition(LPARAM position) {
  return {static_cast<int16_t>(LOWORD(position)), static_cast<int16_t>(HIWORD(position))};
}

// The buttons and keys a mouse message carries, with Alt, which it does not carry, read alongside.
int32_t pointerState(WPARAM keys) {
  int32_t state = 0;
  if (keys & MK_LBUTTON) state |= ButtonLeft;
  if (keys & MK_MBUTTON) state |= ButtonMiddle;
  if (keys & MK_RBUTTON) state |= ButtonRight;
  if (keys & MK_SHIFT) state |= KeyShift;
  if (keys & MK_CONTROL) state |= KeyControl;
  if (GetKeyState(VK_MENU) < 0) state |= KeyAlt;
  return state;
}

// Windows reports no movement while a pressed button is held still, yet a drag follows the pointer
// from the moment the button goes down: a window that took the pointer during the press hears where
// it is at once, while the button is still down.
void followPress(HWND window, WindowEvents* events, int32_t state) {
  if (GetCapture() != window || (GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0) return;
  POINT p{};
  GetCursorPos(&p);
  ScreenToClient(window, &p);
  events->pointerMoved({p.x, p.y}, state);
}

LRESULT CALLBACK frameWindowProc(HWND window, UINT message, WPARAM first, LPARAM second) {
  if (message == WM_NCDESTROY) countNativeObjectFreed();
  // OLE keeps a window's drop target until it is revoked, also when the host destroys the window
  // under the frame.
  if (message == WM_DESTROY) revokeDropTarget(toWindow(window));
  WindowEvents* events = eventsOf(window);
  if (events == nullptr) return DefWindowProcA(window, message, first, second);
  switch (message) {
    case WM_DESTROY:
      events->windowDestroyed();
      break;
    case WM_PAINT:
      return paint(window, events);
    case WM_CTLCOLOREDIT:
      return editColors(window, first, second);
    case WM_MEASUREITEM:
      return measureMenuItem(window, first, second, events);
    case WM_DRAWITEM:
      return drawMenuItem(window, first, second, events);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      events->buttonPressed(pressPosition(second), pointerState(first));
      followPress(window, events, pointerState(first));
      return 0;
    case WM_MOUSEMOVE:
      events->pointerMoved(capturedPosition(second), pointerState(first));
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      events->buttonReleased(capturedPosition(second), pointerState(first));
      return 0;
    case WM_CAPTURECHANGED:
      events->pointerCaptureLost();
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window, message, first, second);
}

void registerFrameClass() {
  if (frameClassUsers++ != 0) return;
  snprintf(frameClassName, sizeof frameClassName, "Plugin%08x",
           static_cast<unsigned>(reinterpret_cast<uintptr_t>(moduleInstance)));
  WNDCLASSA frameClass{};
  frameClass.style = CS_GLOBALCLASS;
  frameClass.lpfnWndProc = frameWindowProc;
  frameClass.hInstance = module();
  frameClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
  frameClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  frameClass.lpszClassName = frameClassName;
  RegisterClassA(&frameClass);
}

void unregisterFrameClass() {
  if (--frameClassUsers == 0) UnregisterClassA(frameClassName, module());
}

}  // namespace

NativeWindow createFrameWindow(NativeWindow parent, int32_t width, int32_t height, WindowEvents* events) {
  if (parent == nullptr) return nullptr;
  registerFrameClass();
  HWND window = CreateWindowExA(0, frameClassName, "Window", WS_CHILD | WS_VISIBLE, 0, 0, width, height, hwnd(parent),
                                nullptr, module(), nullptr);
  if (window == nullptr) return nullptr;
  countNativeObjectMade();
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(events));
  return toWindow(window);
}

// The window no longer reaches its events before it goes, so its destroy message gets default handling.
void destroyFrameWindow(NativeWindow window) {
  SetWindowLongPtrA(hwnd(window), GWLP_USERDATA, 0);
  DestroyWindow(hwnd(window));
  unregisterFrameClass();
}

void capturePointer(NativeWindow window) { SetCapture(hwnd(window)); }

// Letting go sends the window its own capture-changed message, which the frame expects.
void releasePointer(NativeWindow window) {
  if (GetCapture() == hwnd(window)) ReleaseCapture();
}

// A host of the Windows plug-in interface keeps the keyboard: it offers the editor the keys it does
// not use itself, and the editor's window never takes the focus from it.
void holdKeyboard(NativeWindow, bool) {}

Rect windowScreenRect(NativeWindow window) {
  RECT r{};
  GetWindowRect(hwnd(window), &r);
  return {r.left, r.top, r.right, r.bottom};
}

}  // namespace platform
