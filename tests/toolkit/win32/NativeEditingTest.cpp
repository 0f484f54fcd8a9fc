/*
 * Runs the text field and the popup menu against the real Win32 edit control and menu, using a
 * UserInput script that clicks, types and presses keys from another thread. Callbacks in the
 * script (lookAtEdit, lookAtTyping, lookAtMenu) read the native control while it is open and store
 * what they see in EditSeen or MenuSeen. The main thread checks those records only after the
 * script finishes. RecordingListener logs each value change, and native object counts show that
 * the control, menu, font and brush are freed once editing ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Fonts.h"
#include "platform/InputFlags.h"
#include "platform/NativeObjectCount.h"
#include "platform/Platform.h"
#include "platform/win32/testing/HostWindow.h"
#include "platform/win32/testing/UserInput.h"
#include "platform/win32/testing/WindowDiagnostics.h"

#include "toolkit/Canvas.h"
#include "toolkit/Frame.h"
#include "toolkit/MenuItemPainter.h"
#include "toolkit/controls/PopupMenu.h"
#include "toolkit/controls/TextField.h"

// The text field and the popup menu on the real Win32 edit control and menu, driven with real
// pointer and key input from another thread.
namespace {

// Windows virtual-key codes for Return, Down and Escape.
constexpr uint8_t virtualKeyReturn = 0x0D;
constexpr uint8_t virtualKeyDown = 0x28;
constexpr uint8_t virtualKeyEscape = 0x1B;
// Flag bits as reported for each entry of the open menu.
constexpr uint32_t menuSeparator = 0x800;
constexpr uint32_t menuChecked = 0x8;

class RecordingListener : public ValueListener {
 public:
  void controlChanged(Canvas*, Control* control) override {
    char text[DisplayText::capacity] = "";
    // Only a TextField has text to record; for any other control the text stays empty.
    if (auto* field = dynamic_cast<TextField*>(control)) field->fieldText(text);
    changes.push_back({control->tag, control->controlValue(), text});
  }
  struct Change {
    int32_t tag;
    float value;
    std::string text;
  };
  std::vector<Change> changes;
};

class NativeEditing : public testing::Test {
 protected:
  NativeEditing() : host(400, 300), frame(new Frame({0, 0, 300, 200}, host.window(), nullptr)) {
    // The host is brought to the front and messages are pumped so that its windows are in front
    // before the input script starts.
    win32::bringToFront(host.window());
    win32::pumpMessagesFor(300);
  }
  ~NativeEditing() override { delete frame; }

  Point onScreen(Point inFrame) {
    Point origin = win32::clientOrigin(frame->window);
    return {origin.x + inFrame.x, origin.y + inFrame.y};
  }

  win32::HostWindow host;
  Frame* frame;
  RecordingListener listener;
};

// What the input thread saw while the edit control was open.
struct EditSeen {
  // Filled in on the input thread while the edit control is open; the test reads it after finish.
  explicit EditSeen(platform::NativeWindow frameWindow) : frameWindow(frameWindow) {}
  platform::NativeWindow frameWindow;
  platform::NativeWindow edit = nullptr;
  Rect placement{};
  int32_t fontHeight = 0;
  uint32_t style = 0;
  std::string text;
  std::string typed;
};

void lookAtTyping(void* data) {
  auto* seen = static_cast<EditSeen*>(data);
  // Does nothing if lookAtEdit found no control.
  if (seen->edit == nullptr) return;
  seen->typed = win32::windowTitle(seen->edit);
}

void lookAtEdit(void* data) {
  auto* seen = static_cast<EditSeen*>(data);
  // Looks for the child window of the "Edit" class under the frame's window.
  seen->edit = win32::findChild(seen->frameWindow, "Edit");
  if (seen->edit == nullptr) return;
  seen->placement = win32::windowPlacement(seen->edit);
  seen->fontHeight = win32::windowFontHeight(seen->edit);
  seen->style = win32::windowStyle(seen->edit);
  seen->text = win32::windowTitle(seen->edit);
}

TEST_F(NativeEditing, AClickOpensTheEditControlOverTheFieldAndEnterStoresTheTypedText) {
  auto* field = new TextField({20, 30, 80, 42}, &listener, 101, "50%", nullptr, 0);
  field->setFontId(FontTiny);
  frame->appendView(field);
  int32_t before = platform::liveNativeObjects();
  EditSeen seen{frame->window};
  win32::UserInput input;
  // The pauses give each step time to take effect before the next callback looks at the control.
  input.click(onScreen({40, 35})).pause(200).then(lookAtEdit, &seen).type("42").pause(300).then(lookAtTyping, &seen).key(virtualKeyReturn).pause(200);
  input.start();
  input.finish();

  ASSERT_NE(seen.edit, nullptr) << "no edit control appeared";
  EXPECT_EQ(seen.placement.left, 20);
  EXPECT_EQ(seen.placement.top, 30);
  // The field spans (20, 30, 80, 42) with inclusive edges, so the control is 80 - 20 + 1 = 61 wide
  // and 42 - 30 + 1 = 13 high.
  EXPECT_EQ(seen.placement.width(), 61);
  EXPECT_EQ(seen.placement.height(), 13);
  EXPECT_EQ(seen.fontHeight, -9) << "the field's font";
  EXPECT_EQ(seen.style & 0x3, 0x1u) << "centred, as the field";
  EXPECT_EQ(seen.text, "50%");
  EXPECT_EQ(seen.typed, "42") << "the typed keys reached the control";
  ASSERT_EQ(listener.changes.size(), 1u);
  EXPECT_EQ(listener.changes[0].text, "42");
  EXPECT_EQ(win32::findChild(frame->window, "Edit"), nullptr) << "Enter closed the control";
  // The count taken before the click must be reached again once editing has closed.
  EXPECT_EQ(platform::liveNativeObjects(), before) << "control, font and brush were freed";
}

TEST_F(NativeEditing, TheEditControlAsksForTheFieldsColoursAndClosesWhenItLosesTheFocus) {
  auto* field = new TextField({20, 30, 80, 42}, &listener, 101, "x", nullptr, 0);
  field->setPaperColor({0, 15, 67, 0});
  frame->appendView(field);
  win32::UserInput input;
  input.click(onScreen({40, 35})).pause(300);
  input.start();
  input.finish();
  ASSERT_NE(field->editWindow, nullptr);
  // Invalidating makes the control repaint, and while repainting it asks the frame for its
  // colours.
  win32::invalidate(field->editWindow);
  win32::pumpMessages();
  EXPECT_NE(field->editBrush, nullptr) << "the colour request was answered with a brush the field holds";
  // Taking the focus back to the host ends editing at once, with no key pressed.
  win32::bringToFront(host.window());
  EXPECT_EQ(field->editWindow, nullptr) << "losing the keyboard focus ended editing";
  EXPECT_TRUE(listener.changes.empty()) << "the text did not change";
}

// What the input thread saw of the open menu.
struct MenuSeen {
  std::vector<win32::MenuItemSeen> items;
};

void lookAtMenu(void* data) { static_cast<MenuSeen*>(data)->items = win32::openMenuItems(); }

TEST_F(NativeEditing, ThePopupMenuShowsTheEntriesAndAChosenOneBecomesTheValue) {
  auto* menu = new PopupMenu({100, 100, 160, 112}, &listener, 2001, nullptr, nullptr, 0x1600);
  // An empty name marks a separator, so the menu has five entries, with the separator at index 2.
  for (const char* name : {"1/1", "1/2", "", "1/4", "1/8"}) {
    if (*name == '\0') {
      menu->appendSeparator();
    } else {
      menu->appendItem(name, -1);
    }
  }
  // Entry 1, "1/2", is the current entry, so it shows as checked when the menu opens.
  menu->selectItem(1, true);
  frame->appendView(menu);
  int32_t before = platform::liveNativeObjects();
  MenuSeen seen;
  win32::UserInput input;
  // The long pause gives the menu time to open before lookAtMenu reads its entries.
  input.click(onScreen({120, 105})).pause(800).then(lookAtMenu, &seen);
  for (int i = 0; i < 3; i++) input.key(virtualKeyDown).pause(150);
  input.key(virtualKeyReturn).pause(200);
  input.start();
  input.finish();

  ASSERT_EQ(seen.items.size(), 5u) << "no popup menu appeared";
  EXPECT_EQ(seen.items[0].text, "1/1");
  EXPECT_TRUE(seen.items[1].flags & menuChecked) << "the current entry is checked";
  EXPECT_TRUE(seen.items[2].flags & menuSeparator);
  ASSERT_EQ(listener.changes.size(), 1u) << "no choice arrived";
  EXPECT_EQ(listener.changes[0].tag, 2001);
  // Whichever entry the Down presses reached, the value given to the listener must match the
  // menu's new current value.
  EXPECT_EQ(menu->current, listener.changes[0].value);
  EXPECT_EQ(platform::liveNativeObjects(), before) << "the menu was destroyed after it closed";
}

// Counts what the frame's window asks of it for the items of a menu it draws itself.
class CountingPainter : public MenuItemPainter {
 public:
  void measureItem(intptr_t, Canvas*, Point& size) override {
    measured++;
    // Every item is reported as 80 x 16.
    size = {80, 16};
  }
  void drawItem(intptr_t, int32_t, int32_t, Canvas* canvas, Rect item) override {
    drawn++;
    canvas->setBrushColor({40, 40, 90, 0});
    canvas->fillInterior(item);
  }
  int32_t measured = 0;
  int32_t drawn = 0;
};

TEST_F(NativeEditing, AMenuWithAPainterHasItsItemsMeasuredAndDrawnThroughIt) {
  CountingPainter painter;
  auto* menu = new PopupMenu({100, 100, 160, 112}, &listener, 2001, nullptr, nullptr, 0);
  for (const char* name : {"one", "two", "three"}) menu->appendItem(name, -1);
  menu->painter = &painter;
  frame->appendView(menu);
  win32::UserInput input;
  input.click(onScreen({120, 105})).pause(800).key(virtualKeyEscape).pause(200);
  input.start();
  input.finish();
  EXPECT_EQ(painter.measured, 3);
  // At least one draw per item; an item may be drawn again while the menu stays open.
  EXPECT_GE(painter.drawn, 3);
  // The frame holds the painter only while the menu is open.
  EXPECT_EQ(frame->menuItemPainter, nullptr) << "only while the menu is open";
  EXPECT_TRUE(listener.changes.empty());
}

}  // namespace
