#include <ole2.h>

#include "platform/win32/Win32Handles.h"

namespace platform {

namespace {

// The system pointers of frame pointer kinds 1 to 6.
const WORD systemPointerIds[] = {32514 /* IDC_WAIT */,   32644 /* IDC_SIZEWE */,   32645 /* IDC_SIZENS */,
                                 32646 /* IDC_SIZEALL */, 32643 /* IDC_SIZENESW */, 32642 /* IDC_SIZENWSE */};

// One process-wide message record for the idle pump's paint dispatch.
MSG pendingPaint;

}  // namespace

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

// Until the editor follows the host window's DPI, it draws one device pixel per logical pixel.
DisplayScale displayScaleOf(NativeWindow) { return DisplayScale::Normal; }

uint32_t tickCount(NativeWindow) { return GetTickCount(); }
void sleepMillis(NativeWindow, uint32_t millis) { Sleep(millis); }

void dispatchOnePendingPaint(NativeWindow) {
  if (PeekMessageA(&pendingPaint, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageA(&pendingPaint);
}

void initializeOle(NativeWindow) { OleInitialize(nullptr); }
void uninitializeOle(NativeWindow) { OleUninitialize(); }

}  // namespace platform
