#pragma once
#include <windows.h>

#include "platform/Platform.h"

// The toolkit's opaque handles are the Win32 handles themselves.
namespace platform {

inline HDC hdc(NativeContext context) { return reinterpret_cast<HDC>(context); }
inline HWND hwnd(NativeWindow window) { return reinterpret_cast<HWND>(window); }
inline HBITMAP hbitmap(NativeBitmap bitmap) { return reinterpret_cast<HBITMAP>(bitmap); }
inline NativeContext toContext(HDC context) { return reinterpret_cast<NativeContext>(context); }
inline NativeWindow toWindow(HWND window) { return reinterpret_cast<NativeWindow>(window); }

template <typename Native, typename Handle>
Native handleOf(Handle handle) {
  return reinterpret_cast<Native>(handle);
}

// A 32-bit bitmap whose pixels lie in memory the caller can reach (DIBSECTION's bmBits).
NativeBitmap createDibSection(int32_t width, int32_t height);

}  // namespace platform
