#pragma once
#include <cstdint>
#include <vector>

#include "platform/Platform.h"
#include "toolkit/controls/DisplayText.h"
#include "toolkit/controls/ValueDisplay.h"

#include "toolkit/MenuItemPainter.h"

// Style bits of the popup menu, besides the value display's.
enum MenuStyle : int32_t {
  MenuMultiCheck = 1,
  MenuAtTop = 512,
  MenuCheckCurrent = 1024,
};

// What an entry of a popup menu is: a choice, a line between groups, the title of a submenu, a
// choice shown but not available, or a heading that cannot be chosen.
enum class MenuEntryKind { Choice, Separator, Submenu, Greyed, Title };

struct MenuEntry {
  MenuEntryKind kind;
  DisplayText text;
};

// A value display holding a list of entries, one of them current; a click opens the platform's
// popup menu of all entries at the control, and the chosen entry becomes current and the value.
class PopupMenu : public ValueDisplay {
 public:
  PopupMenu(Rect bounds, ValueListener* listener, int32_t tag, Bitmap* background, Bitmap* openBitmap,
            int32_t style);
  ~PopupMenu() override;

  void paint(Canvas* canvas) override;
  void onMouseDown(Canvas* canvas, Point where) override;
  void focusLost(Canvas* canvas) override;
  // Opens the menu and runs it until the user chooses or closes it.
  void focusGained(Canvas* canvas) override;
  // Space and Enter open the menu; a choice made from it reaches the host as one edit gesture.
  bool onKeyDown(Canvas* canvas, const platform::KeyEvent& key) override;
  void setControlValue(float v) override;

  // A choice; index -1 appends; texts longer than 255 characters are cut.
  virtual bool appendItem(const char* text, int32_t index);
  // An entry of any kind but a submenu, which needs its menu (appendSubmenu).
  bool appendEntry(MenuEntryKind kind, const char* text, int32_t index);
  bool appendSeparator(int32_t index = -1) { return appendEntry(MenuEntryKind::Separator, "", index); }
  virtual bool appendSubmenu(PopupMenu* submenu, const char* title);
  // rawIndex false counts only the entries that are neither separators nor titles.
  virtual int32_t selectedItem(char* textOut, bool rawIndex);
  virtual bool selectItem(int32_t index, bool rawIndex);
  virtual bool itemText(int32_t index, char* out);
  virtual bool setItemText(int32_t index, const char* text);
  virtual bool removeItem(int32_t index);
  virtual bool removeAllItems();
  virtual int32_t itemCount();
  virtual int32_t indexOf(const char* text);
  virtual bool setItemChecked(int32_t index, bool state);
  virtual bool checkOnly(int32_t index);
  virtual bool isItemChecked(int32_t index);
  virtual void setRowsPerColumn(int32_t rows);
  virtual int32_t getRowsPerColumn();
  virtual MenuItemPainter* itemPainter();

  // The native menu of this menu and its submenus, numbered in pre-order from nextNumber on.
  platform::NativeMenu buildNativeMenu(int32_t& nextNumber);
  void releaseNativeMenus();
  // The menu that carried command `number` in the build, and the entry's index in it.
  PopupMenu* findEntry(int32_t number, int32_t& localIndex, int32_t& nextNumber);

  static constexpr int32_t maxEntries = 1024;
  // Menus this long get no column breaks.
  static constexpr int32_t longestColumnedMenu = 160;

  platform::NativeMenu nativeMenu = nullptr;
  std::vector<MenuEntry> entries;
  std::vector<PopupMenu*> submenus;
  std::vector<uint8_t> checks;
  int32_t current = -1;
  Bitmap* openBitmap;
  int32_t lastButtons = 4;
  bool openedByKey = false;
  int32_t rowsPerColumn = -1;
  MenuItemPainter* painter = nullptr;

 private:
  bool validIndex(int32_t index) const { return index >= 0 && index < static_cast<int32_t>(entries.size()); }
  bool countsAsSelectable(int32_t index) const;
  bool appendItemTo(platform::NativeMenu menu, int32_t k, int32_t number, int32_t appended, int32_t& nextNumber,
                    size_t& nextSub);
  // Shows the native menu at the control and runs it; the chosen command or -1.
  int32_t openAndTrack(Canvas* canvas);
  void closeNativeMenu();
  // False when the listener's work closed the editor and the menu with it.
  bool takeChoice(Canvas* canvas, int32_t number);
  bool takeChoiceOnWindow(int32_t number);
};
