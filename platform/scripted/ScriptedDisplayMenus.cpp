#include "platform/headless/HeadlessObjects.h"
#include "platform/scripted/ScriptedDisplay.h"

// Popup menus on the scripted display: recorded as shown, answered from the queued choices.
namespace headless {

namespace {

ShownMenuItem shownItem(const platform::MenuItemTag& item) {
  ShownMenuItem shown{item.flags, item.command, item.text, {}};
  if (item.submenu) {
    for (const platform::MenuItemTag& inner : item.submenu->items) shown.submenu.push_back(shownItem(inner));
  }
  return shown;
}

}  // namespace

int32_t Display::trackPopupMenu(platform::NativeMenu menu, Point screen, bool rightButton) {
  ShownMenu shown{screen, rightButton, {}};
  for (const platform::MenuItemTag& item : menu->items) shown.items.push_back(shownItem(item));
  shownMenus_.push_back(shown);
  if (menuChoices_.empty()) return -1;
  int32_t choice = menuChoices_.front();
  menuChoices_.pop_front();
  return choice;
}

}  // namespace headless
