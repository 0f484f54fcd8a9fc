#pragma once
#include <X11/Xlib.h>

#include <cstdint>
#include <deque>

#include "platform/DisplayScale.h"
#include "platform/Geometry.h"
#include "platform/headless/HeadlessObjects.h"

namespace x11 {

// What a popup menu needs of the editor's display: its connection, the window it opens over, the
// queue where events for other windows wait while the menu has the pointer and the keyboard, and
// the scale the editor is drawn at, which the menu is drawn at too.
struct MenuSession {
  ::Display* connection;
  Window owner;
  std::deque<XEvent>& deferred;
  platform::DisplayScale scale;
};

// Shows `menu` in an override-redirect window with its top-left corner at `inOwner` (the owner
// window's pixels), drawn by the software rasterizer with its column breaks, separators and check
// marks, and holds the pointer and the keyboard until the user chooses an item (pointer, or arrows
// and Enter) or closes it (Escape, a press outside it); both grabs are let go on every path. The
// chosen item's command, or -1. Items that open submenus are shown but cannot be chosen.
int32_t showPopupMenu(const MenuSession& session, const platform::MenuTag& menu, Point inOwner);

}  // namespace x11
