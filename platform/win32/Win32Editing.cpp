#include "platform/NativeObjectCount.h"
#include "platform/win32/Win32Editing.h"
#include "platform/win32/Win32Handles.h"

namespace platform {

namespace {

// Every edit control starts with the same procedure, so one variable serves all of them.
WNDPROC previousEditProc = nullptr;

// Enter and the loss of the keyboard focus end editing; everything else is the control's own.
LRESULT CALLBACK editSubclassProc(HWND window, UINT message, WPARAM first, LPARAM second) {
  bool ends = message == WM_KILLFOCUS || (message == WM_KEYDOWN && first == VK_RETURN);
  if (ends) {
    if (EditControlEvents* events = editEventsOf(window)) events->editingEnds();
    // Ending destroys the control; its own procedure must not see a window that is gone.
    if (!IsWindow(window)) return 0;
  }
  return CallWindowProcA(previousEditProc, window, message, first, second);
}

DWORD alignmentStyle(TextPlacement alignment) {
  if (alignment == TextPlaceLeft) return ES_LEFT;
  return alignment == TextPlaceRight ? ES_RIGHT : ES_CENTER;
}

}  // namespace

EditControlEvents* editEventsOf(HWND edit) {
  return reinterpret_cast<EditControlEvents*>(GetWindowLongPtrA(edit, GWLP_USERDATA));
}

NativeWindow createEditControl(NativeWindow parent, const Rect& area, const char* text, TextPlacement alignment,
                               NativeFont font, EditControlEvents* events) {
  HWND edit = CreateWindowExA(0, "EDIT", text, WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | alignmentStyle(alignment),
                              area.left, area.top, area.width(), area.height(), hwnd(parent), nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  if (edit == nullptr) return nullptr;
  countNativeObjectMade();
  SetWindowLongPtrA(edit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(events));
  SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  SendMessageA(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
  SendMessageA(edit, EM_SETSEL, 0, -1);
  SetFocus(edit);
  previousEditProc =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editSubclassProc)));
  return toWindow(edit);
}

void readEditControlText(NativeWindow edit, char* text, int32_t capacity) {
  if (capacity <= 0) return;
  text[0] = '\0';
  GetWindowTextA(hwnd(edit), text, capacity);
}

// Detached first, so that the focus loss the destruction causes reaches nobody.
void destroyEditControl(NativeWindow edit) {
  SetWindowLongPtrA(hwnd(edit), GWLP_USERDATA, 0);
  if (DestroyWindow(hwnd(edit))) countNativeObjectFreed();
}

uint32_t doubleClickMillis(NativeWindow) { return GetDoubleClickTime(); }

}  // namespace platform
