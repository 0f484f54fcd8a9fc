/*
 * Tests the popup menu control through the headless display's record of the native menus it shows.
 * The fixture puts an 18-name list with two separators into a menu control, inside a frame whose
 * window sits at 100,50 on the screen. clickMenu points at the control and presses. The display
 * then shows and records the menu, answers with any queued choice, and the control reports the
 * change to its listener. Entry indices count every entry, separators included, unless a call asks
 * for counted indices, which skip separators and titles. Other tests build menus without a frame
 * to check the list's own rules.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/InputFlags.h"
#include "platform/scripted/ScriptedDisplay.h"
#include "toolkit/Frame.h"
#include "toolkit/controls/PopupMenu.h"

namespace {

// Eighteen names in three groups of six; appendNotes places them at entries 0 to 5, 7 to 12 and 14
// to 19.
const char* const noteNames[18] = {"1/1",   "1/2",   "1/4",    "1/8",    "1/16",   "1/32",
                                   "1/1 T", "1/2 T", "1/4 T",  "1/8 T",  "1/16 T", "1/32 T",
                                   "1/1 D", "1/2 D", "1/4 D",  "1/8 D",  "1/16 D", "1/32 D"};

// Notes which menu told it of a choice, and the value that menu then had.
class ChoiceListener : public ValueListener {
 public:
  // Reads the value at the moment of the call, so a test sees what the control held when it told
  // the listener.
  void controlChanged(Canvas*, Control* control) override { choices.push_back({control, control->controlValue()}); }
  struct Choice {
    Control* menu;
    float value;
  };
  std::vector<Choice> choices;
};

// The editor's list: six names, a separator, six names, a separator, six names.
void appendNotes(PopupMenu& menu) {
  for (int32_t i = 0; i < 18; i++) {
    // Separators go in before names 6 and 12, so the list has 20 entries, with separators at
    // entries 6 and 13.
    if (i == 6 || i == 12) menu.appendSeparator();
    menu.appendItem(noteNames[i], -1);
  }
}

class MenuFixture : public testing::Test {
 protected:
  MenuFixture() : display(300, 200, {100, 50}), frame(new Frame({0, 0, 300, 200}, display.window(), nullptr)) {
    menu = new PopupMenu({173, 141, 200, 152}, &listener, 2001, nullptr, nullptr, 0x1600);
    appendNotes(*menu);
    frame->appendView(menu);
  }
  // Only the frame is deleted here; the views appended to it are not deleted separately.
  ~MenuFixture() override { delete frame; }

  // The pointer is placed in screen coordinates, 100+180 and 50+145, and the press in window
  // coordinates at 180,145, inside the control. The buttons are released afterwards so the next
  // click starts with none held.
  void clickMenu(int32_t buttons = ButtonLeft) {
    display.placePointer({100 + 180, 50 + 145}, buttons);
    display.press({180, 145});
    display.placePointer({0, 0}, 0);
  }

  headless::Display display;
  Frame* frame;
  ChoiceListener listener;
  PopupMenu* menu;
};

TEST_F(MenuFixture, TheMenuShowsEveryEntryWithItsKindAndTheCurrentOneChecked) {
  menu->selectItem(2, true);
  clickMenu();
  ASSERT_EQ(display.shownMenus().size(), 1u);
  const headless::ShownMenu& shown = display.shownMenus()[0];
  EXPECT_EQ(shown.at.x, 100 + 173);
  // The expected point is the control's top-left on the screen: 100+173 and 50+141.
  EXPECT_EQ(shown.at.y, 50 + 141) << "it opens at the control's top edge";
  EXPECT_FALSE(shown.rightButton);
  ASSERT_EQ(shown.items.size(), 20u);
  for (size_t k = 0; k < shown.items.size(); k++) {
    const headless::ShownMenuItem& item = shown.items[k];
    // Entries 6 and 13 are the separators. Entry 2 was selected, so it is the only checked item,
    // and every other entry's command number equals its entry index.
    bool separator = k == 6 || k == 13;
    EXPECT_EQ(item.flags, separator ? platform::MenuItemSeparator : (k == 2 ? platform::MenuItemChecked : 0u)) << k;
    if (!separator) {
      EXPECT_EQ(item.command, static_cast<int32_t>(k));
    }
  }
  EXPECT_EQ(shown.items[7].text, "1/1 T");
  EXPECT_EQ(frame->focusView(), nullptr) << "the menu is no longer the focus once it closed";
}

TEST_F(MenuFixture, AChoiceByCommandNumberBecomesTheCurrentEntryAndTheValue) {
  display.queueMenuChoice(7);
  // Command 7 is entry 7, "1/1 T"; the right button is recorded on the shown menu.
  clickMenu(ButtonRight);
  EXPECT_TRUE(display.shownMenus()[0].rightButton);
  ASSERT_EQ(listener.choices.size(), 1u);
  EXPECT_EQ(listener.choices[0].menu, menu);
  EXPECT_EQ(listener.choices[0].value, 7.0f);
  EXPECT_EQ(menu->current, 7);
  // Counted indices skip the separator at entry 6, so entry 7 is counted item 6.
  EXPECT_EQ(menu->selectedItem(nullptr, false), 6) << "the separator before it does not count";
}

TEST_F(MenuFixture, ClosingWithoutAChoiceOrAChoiceOfNoEntryChangesNothing) {
  menu->selectItem(3, true);
  clickMenu();
  // The first click closes with no choice queued. The second chooses command 500, which no entry
  // has, so the listener hears nothing and entry 3 stays current.
  display.queueMenuChoice(500);
  clickMenu();
  EXPECT_TRUE(listener.choices.empty());
  EXPECT_EQ(menu->current, 3);
}

TEST_F(MenuFixture, EveryOpeningFreesItsNativeMenus) {
  // One opening happens before the count is taken, so anything made once on the first opening is
  // already in the baseline. The 1000 further openings, with choices 0 to 19, must leave the count
  // unchanged.
  clickMenu();
  int32_t before = display.watchedLiveObjects();
  for (int i = 0; i < 1000; i++) {
    display.queueMenuChoice(i % 20);
    clickMenu();
  }
  EXPECT_EQ(display.watchedLiveObjects(), before);
}

TEST_F(MenuFixture, ASubmenusChoiceReachesTheSubmenuAndTheRootsListener) {
  auto* sub = new PopupMenu({0, 0, 1, 1}, nullptr, 0, nullptr, nullptr, 0);
  sub->appendItem("first", -1);
  sub->appendItem("second", -1);
  // The submenu becomes entry 20 of the root, after the 20 note entries.
  ASSERT_TRUE(menu->appendSubmenu(sub, "More"));
  sub->release();
  display.queueMenuChoice(21 + 1);  // the root holds 21 entries; the submenu's numbers follow
  clickMenu();
  const headless::ShownMenuItem& more = display.shownMenus()[0].items[20];
  EXPECT_EQ(more.flags, platform::MenuItemPopup);
  EXPECT_EQ(more.text, "More");
  ASSERT_EQ(more.submenu.size(), 2u);
  EXPECT_EQ(more.submenu[1].command, 22);
  ASSERT_EQ(listener.choices.size(), 1u);
  EXPECT_EQ(listener.choices[0].menu, sub);
  // Command 22 minus the root's 21 entries gives the submenu's entry 1, "second". The choice is
  // reported with the submenu as the control.
  EXPECT_EQ(sub->current, 1);
  EXPECT_EQ(menu->current, 0) << "the root's own entry stays";
}

// An entry's kind decides how it shows; its text is shown as given, whatever characters it begins with.
TEST_F(MenuFixture, EntryKindsShowAsTheirNativeItems) {
  menu->removeAllItems();
  menu->appendEntry(MenuEntryKind::Title, "Notes", -1);
  menu->appendItem("-T looks like a marker", -1);
  menu->appendEntry(MenuEntryKind::Greyed, "Unavailable", -1);
  menu->appendSeparator();
  // This is refused because no menu is given, so the shown menu has four items, not five.
  EXPECT_FALSE(menu->appendEntry(MenuEntryKind::Submenu, "No menu", -1)) << "a submenu needs its menu";
  clickMenu();
  const std::vector<headless::ShownMenuItem>& items = display.shownMenus()[0].items;
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].flags & platform::MenuItemDisabled, platform::MenuItemDisabled);
  EXPECT_EQ(items[0].text, "Notes");
  EXPECT_EQ(items[1].text, "-T looks like a marker");
  EXPECT_EQ(items[1].flags & platform::MenuItemDisabled, 0u);
  EXPECT_EQ(items[2].flags & platform::MenuItemGrayed, platform::MenuItemGrayed);
  EXPECT_EQ(items[3].flags & platform::MenuItemSeparator, platform::MenuItemSeparator);
  EXPECT_EQ(menu->selectedItem(nullptr, false), 0) << "the title is not counted";
}

TEST_F(MenuFixture, AnEmptyMenuOpensEmptyAndNothingCanBeChosen) {
  menu->removeAllItems();
  // Command 0 is queued, but the menu has no entries, so no choice can match and the listener
  // hears nothing.
  display.queueMenuChoice(0);
  clickMenu();
  EXPECT_TRUE(display.shownMenus()[0].items.empty());
  EXPECT_TRUE(listener.choices.empty());
}

TEST(PopupMenuEntries, CountedIndicesSkipSeparatorsAndTitles) {
  PopupMenu menu({0, 0, 10, 10}, nullptr, 0, nullptr, nullptr, 0);
  appendNotes(menu);
  // 18 names plus two separators.
  EXPECT_EQ(menu.itemCount(), 20);
  EXPECT_FALSE(menu.selectItem(6, true)) << "a separator";
  // With counted indices, 6 skips the separator and names entry 7, "1/1 T".
  EXPECT_TRUE(menu.selectItem(6, false));
  EXPECT_EQ(menu.current, 7);
  EXPECT_EQ(menu.indexOf("1/4"), 2);
  // The lookup is case-sensitive: "1/4 T" exists but "1/4 t" does not.
  EXPECT_EQ(menu.indexOf("1/4 t"), -1);
  // 25 lies past the last entry, 19.
  menu.setControlValue(25.0f);
  EXPECT_EQ(menu.current, 7) << "an invalid index changes nothing";
  // The value 3.9 selects entry 3 but is kept as given.
  menu.setControlValue(3.9f);
  EXPECT_EQ(menu.current, 3);
  EXPECT_EQ(menu.controlValue(), 3.9f);
  // -1 and 20 lie just outside entries 0 to 19, and each of these calls refuses them.
  for (int32_t bad : {-1, 20}) {
    EXPECT_FALSE(menu.itemText(bad, nullptr));
    EXPECT_FALSE(menu.removeItem(bad));
    EXPECT_FALSE(menu.setItemChecked(bad, true));
    EXPECT_FALSE(menu.selectItem(bad, true));
  }
}

TEST(PopupMenuEntries, InsertingMovesTheCurrentEntryButNotTheChecks) {
  PopupMenu menu({0, 0, 10, 10}, nullptr, 0, nullptr, nullptr, 0);
  for (const char* name : {"a", "b", "c"}) menu.appendItem(name, -1);
  EXPECT_EQ(menu.current, 0) << "the first entry added becomes current";
  menu.selectItem(2, true);
  menu.setItemChecked(1, true);
  // Inserting at 0 moves the current entry from 2 to 3. The check set on index 1 stays on index 1,
  // which now holds "a".
  menu.appendItem("new", 0);
  EXPECT_EQ(menu.current, 3);
  EXPECT_TRUE(menu.isItemChecked(1));
  char text[DisplayText::capacity];
  menu.itemText(0, text);
  EXPECT_STREQ(text, "new");
}

TEST(PopupMenuEntries, TheListHoldsAtMost1024Entries) {
  PopupMenu menu({0, 0, 10, 10}, nullptr, 0, nullptr, nullptr, 0);
  // 1024 appends succeed; the 1025th is refused and the count stays at 1024.
  for (int32_t i = 0; i < 1024; i++) ASSERT_TRUE(menu.appendItem("x", -1));
  EXPECT_FALSE(menu.appendItem("one too many", -1));
  EXPECT_EQ(menu.itemCount(), 1024);
}

TEST(PopupMenuEntries, MultiCheckTogglesTheChosenEntrysFlag) {
  PopupMenu menu({0, 0, 10, 10}, nullptr, 0, nullptr, nullptr, MenuMultiCheck);
  appendNotes(menu);
  // With MenuMultiCheck, setting a value toggles that entry's check, so setting the same value
  // twice leaves it unchecked.
  menu.setControlValue(4.0f);
  EXPECT_TRUE(menu.isItemChecked(4));
  menu.setControlValue(4.0f);
  EXPECT_FALSE(menu.isItemChecked(4));
}

TEST(PopupMenuBuild, ColumnsBreakEveryRowsPerColumnItemsButNotAtSeparatorsOrInLongMenus) {
  headless::Display display(50, 50);
  Frame frame({0, 0, 50, 50}, display.window(), nullptr);
  auto* menu = new PopupMenu({0, 0, 10, 10}, nullptr, 0, nullptr, nullptr, 0);
  appendNotes(*menu);
  menu->setRowsPerColumn(6);
  frame.appendView(menu);
  display.placePointer({5, 5}, ButtonLeft);
  display.press({5, 5});
  std::vector<size_t> breaks;
  const auto& items = display.shownMenus()[0].items;
  for (size_t k = 0; k < items.size(); k++) {
    if (items[k].flags & platform::MenuItemColumnBreak) breaks.push_back(k);
  }
  // The multiples of 6 are 6, 12 and 18. Entry 6 is a separator, so breaks fall only at 12 and 18.
  EXPECT_EQ(breaks, (std::vector<size_t>{12, 18}));
}

}  // namespace
