/*
 * Forwards each windowing call to the DisplayServer in the window handle: the live display, or the
 * closed one swapped in when that display is destroyed. Calls that may get no window go through
 * serverOf and fall back to fixed answers. Making a frame window, edit control or menu counts one
 * native object, and the matching destroy uncounts it. A checking display is handed this module's
 * counter so it can add up what the module still holds.
 */
#include "platform/NativeObjectCount.h"
#include "platform/headless/HeadlessObjects.h"

// The windowing half of the headless backend: every call goes to the display server of the window it
// concerns. Without a window (an editor not attached yet) there is no display: the clock reads 0,
// the pointer rests at the origin and nothing is shown.
namespace platform {

namespace {

// A null window yields a null server, which each caller below turns into its fallback value.
headless::DisplayServer* serverOf(NativeWindow window) { return window ? window->server : nullptr; }

// Reports this module's own native object count; the single static instance keeps one address, so
// a display that registers it on every frame keeps it only once.
class BackendObjects final : public headless::ObjectCounter {
 public:
  int32_t liveObjects() const override { return liveNativeObjects(); }
};

const BackendObjects backendObjects;

}  // namespace

NativeWindow createFrameWindow(NativeWindow parent, int32_t width, int32_t height, WindowEvents* events) {
  headless::DisplayServer* server = serverOf(parent);
  if (server == nullptr) return nullptr;
  // The display places the child at its parent's top-left corner and refuses a parent that is
  // gone, hence the second null check.
  NativeWindow window = server->createChildWindow(parent, "Window", width, height, events);
  if (window == nullptr) return nullptr;
  if (window->probe) window->probe->watchObjects(&backendObjects);
  // Counted only after creation succeeded, so a refused window leaves the count unchanged.
  countNativeObjectMade();
  return window;
}

void destroyFrameWindow(NativeWindow window) {
  // A null handle returns without uncounting, matching creation, which counts nothing for a null
  // result.
  if (window == nullptr) return;
  window->server->destroyChildWindow(window);
  countNativeObjectFreed();
}

Rect windowScreenRect(NativeWindow window) { return window ? window->server->screenRect(window) : emptyRect(); }

bool registerDropTarget(NativeWindow window, DropEvents* events) {
  return window && window->server->acceptDrops(window, events);
}

void revokeDropTarget(NativeWindow window) {
  // Passing null clears the target; the in-memory display accepts that even for a destroyed
  // window, since it refuses only a non-null target there.
  if (window) window->server->acceptDrops(window, nullptr);
}

void capturePointer(NativeWindow window) {
  if (window) window->server->capturePointer(window);
}

void releasePointer(NativeWindow window) {
  if (window) window->server->releasePointer(window);
}

void holdKeyboard(NativeWindow window, bool hold) {
  if (window) window->server->holdKeyboard(window, hold);
}

DisplayScale displayScaleOf(NativeWindow window) {
  headless::DisplayServer* server = serverOf(window);
  return server ? server->displayScale() : DisplayScale::Normal;
}

Point cursorPosition(NativeWindow window) {
  headless::DisplayServer* server = serverOf(window);
  return server ? server->cursorPosition() : Point{0, 0};
}

NativeCursor currentCursor(NativeWindow window) {
  headless::DisplayServer* server = serverOf(window);
  return server ? server->currentCursor() : nullptr;
}

NativeCursor systemCursor(NativeWindow window, int32_t kind) {
  headless::DisplayServer* server = serverOf(window);
  return server ? server->systemCursor(kind) : nullptr;
}

void showCursor(NativeWindow window, NativeCursor cursor) {
  if (headless::DisplayServer* server = serverOf(window)) server->showCursor(cursor);
}

uint32_t tickCount(NativeWindow window) {
  headless::DisplayServer* server = serverOf(window);
  return server ? server->tickCount() : 0;
}

// No window system of this backend has OLE; only a display made for checking keeps count.
void initializeOle(NativeWindow window) {
  if (window && window->probe) window->probe->changeOleBalance(1);
}

void uninitializeOle(NativeWindow window) {
  if (window && window->probe) window->probe->changeOleBalance(-1);
}

NativeWindow createEditControl(NativeWindow parent, const Rect& area, const char* text, TextPlacement alignment,
                               NativeFont font, EditControlEvents* events) {
  headless::DisplayServer* server = serverOf(parent);
  // The control copies its description from the font, so a missing font refuses it; a null text
  // becomes empty.
  if (server == nullptr || font == nullptr) return nullptr;
  NativeWindow edit = server->createEditControl(parent, area, text ? text : "", alignment, font->description, events);
  if (edit) countNativeObjectMade();
  return edit;
}

void readEditControlText(NativeWindow edit, char* text, int32_t capacity) {
  if (capacity <= 0) return;
  // The buffer starts empty, so a server that writes nothing, as the closed display does, still
  // leaves a valid empty string.
  text[0] = '\0';
  edit->server->readEditText(edit, text, capacity);
}

void destroyEditControl(NativeWindow edit) { destroyFrameWindow(edit); }

uint32_t doubleClickMillis(NativeWindow window) {
  headless::DisplayServer* server = serverOf(window);
  return server ? server->doubleClickMillis() : 500;
}

NativeMenu createPopupMenu() {
  countNativeObjectMade();
  return new MenuTag;
}

bool appendMenuItem(NativeMenu menu, uint32_t flags, int32_t command, const char* text, NativeMenu submenu) {
  // A popup item must name a submenu; an item without the popup flag stores no submenu even if one
  // is passed.
  if (menu == nullptr || ((flags & MenuItemPopup) && submenu == nullptr)) return false;
  menu->items.push_back({flags, command, text ? text : "", (flags & MenuItemPopup) ? submenu : nullptr});
  return true;
}

void destroyMenu(NativeMenu menu) {
  if (menu == nullptr) return;
  delete menu;
  countNativeObjectFreed();
}

int32_t trackPopupMenu(NativeMenu menu, Point screen, bool rightButton, NativeWindow owner) {
  headless::DisplayServer* server = serverOf(owner);
  // Without an owner's server or a menu the result is -1, the value the closed display also
  // returns.
  return server && menu ? server->trackPopupMenu(menu, screen, rightButton) : -1;
}

}  // namespace platform
