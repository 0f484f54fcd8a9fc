/*
 * Keeps a list of entries (choices, separators, titles, greyed entries and submenus), each with a
 * check flag, plus the index of the current entry. It paints the current entry's text. A left or
 * right press, Space or Enter builds a native popup menu, tracks it and hands the chosen entry to
 * the listener. buildNativeMenu and findEntry number the entries the same way: each menu's range
 * first, then its submenus in order. So a native item number maps back to its menu and local
 * index. The host may close the editor inside the native loop or the listener, so each step after
 * those calls first checks that the control survived.
 */
#include "toolkit/controls/PopupMenu.h"

#include <cstring>

#include "platform/InputFlags.h"
#include "toolkit/Bitmap.h"
#include "toolkit/Canvas.h"
#include "toolkit/Frame.h"
#include "toolkit/ViewWatch.h"
#include "toolkit/WindowCanvas.h"

namespace {

constexpr int32_t anyMenuButton = ButtonLeft | ButtonRight | 64;

bool isSeparator(const MenuEntry& entry) { return entry.kind == MenuEntryKind::Separator; }

}  // namespace

PopupMenu::PopupMenu(Rect bounds, ValueListener* listener, int32_t tag, Bitmap* background, Bitmap* openBitmap,
                     int32_t style)
    : ValueDisplay(bounds, background, style), openBitmap(openBitmap) {
  this->listener = listener;
  this->tag = tag;
  if (openBitmap) openBitmap->retain();
}

PopupMenu::~PopupMenu() {
  // Also drops the references to submenus taken by appendSubmenu.
  removeAllItems();
  if (openBitmap) openBitmap->release();
}

void PopupMenu::paint(Canvas* canvas) {
  if (current < 0 || entries.empty()) {
    markForRedraw(false);
    return;
  }
  paintValueText(canvas, entries[static_cast<size_t>(current)].text.c_str(), nullptr);
}

void PopupMenu::onMouseDown(Canvas* canvas, Point) {
  if (!mouseEnabled || ownerFrame == nullptr || canvas == nullptr) return;
  int32_t buttons = canvas->mouseButtons();
  // Kept for openAndTrack, which tracks with the right button when the press used it.
  lastButtons = buttons;
  if ((buttons & anyMenuButton) == 0) return;
  // Shows the pressed look before the native loop blocks.
  if (openBitmap && current >= 0) paintValueText(canvas, entries[static_cast<size_t>(current)].text.c_str(), openBitmap);
  if (!survives(this, [this] { ownerFrame->moveFocusTo(this); })) return;
  focusGained(canvas);
}

bool PopupMenu::onKeyDown(Canvas* canvas, const platform::KeyEvent& key) {
  if (!mouseEnabled || ownerFrame == nullptr) return false;
  if (key.code != platform::KeyCode::Space && key.code != platform::KeyCode::Enter) return false;
  // A key opens the menu as a left press would. openedByKey makes takeChoice bracket the listener
  // call as an edit gesture. The flag is reset only if the control still exists.
  lastButtons = ButtonLeft;
  if (!survives(this, [this] { ownerFrame->moveFocusTo(this); })) return true;
  openedByKey = true;
  ViewWatch watch(this);
  focusGained(canvas);
  if (watch.survived()) openedByKey = false;
  return true;
}

// A host may run its idle, and close the editor, while the native menu's loop runs.
void PopupMenu::focusGained(Canvas* canvas) {
  if (ownerFrame == nullptr) return;
  ViewWatch watch(this);
  int32_t chosen = openAndTrack(canvas);
  if (!watch.survived()) return;
  // Clears the frame's item painter, destroys the native menus and moves focus away.
  closeNativeMenu();
  if (chosen == -1 && openBitmap == nullptr) return;
  if (chosen != -1) {
    // Without a canvas, a temporary one on the frame's window stands in for the listener call.
    bool survived = canvas ? takeChoice(canvas, chosen) : takeChoiceOnWindow(chosen);
    if (!survived) return;
  }
  markForRedraw(false);
}

int32_t PopupMenu::openAndTrack(Canvas* canvas) {
  Point origin;
  // Menu coordinates are screen positions: the canvas's window origin, or the window's screen
  // rectangle when there is no canvas.
  if (canvas) {
    origin = canvas->windowOrigin;
  } else {
    Rect onScreen = platform::windowScreenRect(ownerFrame->window);
    origin = {onScreen.left, onScreen.top};
  }
  int32_t nextNumber = 0;
  buildNativeMenu(nextNumber);
  // The menu opens at the bottom-left corner, or the top-left one with MenuAtTop, scaled to device
  // pixels.
  Point corner = platform::devicePoint({bounds.left, (style & MenuAtTop) ? bounds.top : bounds.bottom},
                                       ownerFrame->displayScale);
  // The frame uses this painter to draw owner-drawn items while the menu is tracked.
  ownerFrame->menuItemPainter = itemPainter();
  return platform::trackPopupMenu(nativeMenu, {origin.x + corner.x, origin.y + corner.y},
                                  (lastButtons & ButtonRight) != 0, ownerFrame->window);
}

void PopupMenu::closeNativeMenu() {
  ownerFrame->menuItemPainter = nullptr;
  releaseNativeMenus();
  ownerFrame->moveFocusTo(nullptr);
}

// The choice may belong to a submenu; the listener of the menu that was clicked hears of it.
bool PopupMenu::takeChoice(Canvas* canvas, int32_t number) {
  int32_t nextNumber = 0;
  int32_t localIndex = 0;
  PopupMenu* owner = findEntry(number, localIndex, nextNumber);
  // A number that maps to no entry is ignored.
  if (owner == nullptr) return true;
  // The owner may be a submenu, so it is the one whose value changes; under MenuMultiCheck this
  // also flips that entry's check.
  owner->setControlValue(static_cast<float>(localIndex));
  if (listener == nullptr) return true;
  if (openedByKey && !survives(this, [this] { beginEdits(); })) return false;
  // This menu's listener is told, with the owning menu passed as the changed control.
  if (!survives(this, [this, canvas, owner] { listener->controlChanged(canvas, owner); })) return false;
  if (openedByKey) endEdits();
  return true;
}

bool PopupMenu::takeChoiceOnWindow(int32_t number) {
  WindowCanvas temporary(ownerFrame, ownerFrame->window);
  return takeChoice(temporary.get(), number);
}

// The menus were released when the native menu closed.
void PopupMenu::focusLost(Canvas*) { nativeMenu = nullptr; }

void PopupMenu::setControlValue(float v) {
  // The float is truncated to an index. An index outside the entries changes nothing, not even the
  // value.
  int32_t index = static_cast<int32_t>(v);
  if (!validIndex(index)) return;
  current = index;
  if (style & MenuMultiCheck) checks[static_cast<size_t>(index)] ^= 1;
  value = v;
  markForRedraw(true);
}

bool PopupMenu::appendItem(const char* text, int32_t index) {
  return appendEntry(MenuEntryKind::Choice, text, index);
}

bool PopupMenu::appendEntry(MenuEntryKind kind, const char* text, int32_t index) {
  // Submenu entries are refused here because they need the menu that appendSubmenu stores with
  // them.
  if (itemCount() >= maxEntries || kind == MenuEntryKind::Submenu) return false;
  int32_t at = index < 0 ? itemCount() : std::min(index, itemCount());
  entries.insert(entries.begin() + at, MenuEntry{kind, DisplayText(text)});
  // The check flags stay at their indices; the new last entry gets a clear one.
  checks.push_back(0);
  // The current entry stays the same after an insert at or before it. Example: current 2, insert
  // at 1, current becomes 3. Appending (index < 0) never shifts it.
  if (index >= 0 && current >= index) current++;
  // The first entry added becomes current.
  if (current == -1) current = 0;
  return true;
}

bool PopupMenu::appendSubmenu(PopupMenu* submenu, const char* title) {
  if (itemCount() >= maxEntries || submenu == nullptr || title == nullptr) return false;
  entries.push_back(MenuEntry{MenuEntryKind::Submenu, DisplayText(title)});
  checks.push_back(0);
  submenus.push_back(submenu);
  submenu->retain();
  return true;
}

// Greyed entries and submenu entries count; separators and titles do not.
bool PopupMenu::countsAsSelectable(int32_t index) const {
  MenuEntryKind kind = entries[static_cast<size_t>(index)].kind;
  return kind != MenuEntryKind::Separator && kind != MenuEntryKind::Title;
}

int32_t PopupMenu::selectedItem(char* textOut, bool rawIndex) {
  if (current == -1) return -1;
  if (textOut) itemText(current, textOut);
  if (rawIndex) return current;
  int32_t counted = 0;
  // Example: for [Title, A, Separator, B] with current 3, the count is 1 (only A comes before).
  for (int32_t k = 0; k < current; k++) counted += countsAsSelectable(k) ? 1 : 0;
  return counted;
}

bool PopupMenu::selectItem(int32_t index, bool rawIndex) {
  if (!validIndex(index)) return false;
  if (rawIndex) {
    // A raw index may select a title but not a separator.
    if (isSeparator(entries[static_cast<size_t>(index)])) return false;
    current = index;
  } else {
    int32_t counted = 0;
    int32_t k = 0;
    // Stops at the first entry whose count exceeds index; the loop's bound makes a larger index
    // select the last entry. Example: for [Title, A, Separator, B], index 0 gives entry 1 and
    // index 1 gives entry 3.
    for (; k < itemCount() - 1; k++) {
      counted += countsAsSelectable(k) ? 1 : 0;
      if (counted > index) break;
    }
    current = k;
  }
  markForRedraw(true);
  return true;
}

bool PopupMenu::itemText(int32_t index, char* out) {
  if (!validIndex(index)) return false;
  const DisplayText& text = entries[static_cast<size_t>(index)].text;
  // Copies the terminator too, so out must hold up to DisplayText::capacity bytes.
  if (out) std::memcpy(out, text.c_str(), text.length() + 1);
  return true;
}

bool PopupMenu::setItemText(int32_t index, const char* text) {
  if (!validIndex(index)) return false;
  if (text) entries[static_cast<size_t>(index)].text.assign(text);
  return true;
}

bool PopupMenu::removeItem(int32_t index) {
  if (!validIndex(index)) return false;
  entries.erase(entries.begin() + index);
  checks.erase(checks.begin() + index);
  // A current entry after the removed one moves down with it, so the same entry stays current.
  if (current >= index) current--;
  if (entries.empty()) current = -1;
  return true;
}

bool PopupMenu::removeAllItems() {
  entries.clear();
  checks.clear();
  current = -1;
  for (PopupMenu* submenu : submenus) submenu->release();
  submenus.clear();
  return true;
}

int32_t PopupMenu::itemCount() { return static_cast<int32_t>(entries.size()); }

int32_t PopupMenu::indexOf(const char* text) {
  if (text == nullptr) return -1;
  // The first entry with exactly this text wins.
  for (int32_t k = 0; k < itemCount(); k++) {
    if (std::strcmp(entries[static_cast<size_t>(k)].text.c_str(), text) == 0) return k;
  }
  return -1;
}

bool PopupMenu::setItemChecked(int32_t index, bool state) {
  if (!validIndex(index)) return false;
  checks[static_cast<size_t>(index)] = state ? 1 : 0;
  return true;
}

bool PopupMenu::checkOnly(int32_t index) {
  if (!validIndex(index)) return false;
  std::fill(checks.begin(), checks.end(), 0);
  checks[static_cast<size_t>(index)] = 1;
  return true;
}

bool PopupMenu::isItemChecked(int32_t index) { return validIndex(index) && checks[static_cast<size_t>(index)] != 0; }

void PopupMenu::setRowsPerColumn(int32_t rows) { rowsPerColumn = rows; }
int32_t PopupMenu::getRowsPerColumn() { return rowsPerColumn; }
MenuItemPainter* PopupMenu::itemPainter() { return painter; }

platform::NativeMenu PopupMenu::buildNativeMenu(int32_t& nextNumber) {
  platform::NativeMenu menu = platform::createPopupMenu();
  // This menu's numbers are reserved before any submenu is built, so submenus are numbered after
  // the whole parent range.
  int32_t number = nextNumber;
  nextNumber += itemCount();
  int32_t appended = 0;
  size_t nextSub = 0;
  // Stops if the native menu could not be created. A number is used only when its entry is
  // appended; separators use one too.
  for (int32_t k = 0; menu && k < itemCount(); k++) {
    if (!appendItemTo(menu, k, number, appended, nextNumber, nextSub)) continue;
    appended++;
    number++;
  }
  nativeMenu = menu;
  return menu;
}

// One entry as the native item of its kind; false when it was left out (a submenu entry without a
// submenu left to show).
bool PopupMenu::appendItemTo(platform::NativeMenu menu, int32_t k, int32_t number, int32_t appended,
                             int32_t& nextNumber, size_t& nextSub) {
  const MenuEntry& entry = entries[static_cast<size_t>(k)];
  const char* shown = entry.text.c_str();
  uint32_t ownerDraw = painter ? platform::MenuItemOwnerDraw : 0u;
  if (isSeparator(entry)) {
    platform::appendMenuItem(menu, platform::MenuItemSeparator | ownerDraw, 0, shown, nullptr);
    return true;
  }
  uint32_t flags = ownerDraw;
  // Column breaks apply only to menus shorter than longestColumnedMenu. Example: with
  // rowsPerColumn 10, the 11th and 21st appended items start new columns.
  if (itemCount() < longestColumnedMenu && rowsPerColumn > 0 && appended > 0 && appended % rowsPerColumn == 0) {
    flags |= platform::MenuItemColumnBreak;
  }
  if (entry.kind == MenuEntryKind::Submenu) {
    platform::NativeMenu submenu =
        nextSub < submenus.size() ? submenus[nextSub]->buildNativeMenu(nextNumber) : nullptr;
    if (submenu == nullptr) return false;
    nextSub++;
    platform::appendMenuItem(menu, flags | platform::MenuItemPopup, number, shown, submenu);
    return true;
  }
  if (entry.kind == MenuEntryKind::Greyed) {
    flags |= platform::MenuItemGrayed;
  } else if (entry.kind == MenuEntryKind::Title) {
    flags |= platform::MenuItemDisabled;
  } else if ((style & MenuMultiCheck) ? checks[static_cast<size_t>(k)] != 0
                                      : (style & MenuCheckCurrent) != 0 && k == current) {
    flags |= platform::MenuItemChecked;
  }
  platform::appendMenuItem(menu, flags, number, shown, nullptr);
  return true;
}

void PopupMenu::releaseNativeMenus() {
  // Submenus are released first, recursively.
  for (PopupMenu* submenu : submenus) submenu->releaseNativeMenus();
  if (nativeMenu) platform::destroyMenu(nativeMenu);
  nativeMenu = nullptr;
}

PopupMenu* PopupMenu::findEntry(int32_t number, int32_t& localIndex, int32_t& nextNumber) {
  // Mirrors buildNativeMenu's numbering. Example: three entries whose last opens a two-entry
  // submenu give the parent 0 to 2 and the submenu 3 to 4, so number 4 is the submenu's local
  // index 1.
  int32_t first = nextNumber;
  nextNumber += itemCount();
  if (number >= first && number < first + itemCount()) {
    localIndex = number - first;
    return this;
  }
  for (PopupMenu* submenu : submenus) {
    if (PopupMenu* owner = submenu->findEntry(number, localIndex, nextNumber)) return owner;
  }
  return nullptr;
}
