/*
 * Turns the pointer's screen position into window-relative coordinates; with no window it is
 * unchanged.
 */
#include "platform/Platform.h"

namespace platform {

Point pointerInWindow(NativeWindow window) {
  Point where = cursorPosition(window);
  if (window) {
    Rect onScreen = windowScreenRect(window);
    where.offsetBy(-onScreen.left, -onScreen.top);
  }
  return where;
}

}  // namespace platform
