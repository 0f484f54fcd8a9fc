#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/DisplayServer.h"
#include "platform/headless/LineEditor.h"

// The in-memory display of the native build, owned by the host program (qpxhost, tests): its screen
// pixels, its child windows and their paint queue, the scripted pointer and keys, the clock, and the
// OLE and cursor state. The host passes window() to an editor as the parent; the editor's frame,
// inside a loaded module or in the host's own process, then draws on this display, hears its
// pointer's events and reads its clock. Several editors, of one module or of several, can share one display.
namespace headless {

// One step of the scripted pointer. A press finds the pointer at the first step; each later step is
// one event for the window that holds the pointer: a move while the left button stays down, its
// release when the step no longer holds it. The last step stays.
struct PointerStep {
  Point position;  // screen pixels
  int32_t buttons;
};

// A popup menu as the display showed it.
struct ShownMenuItem {
  uint32_t flags;  // platform::MenuItemFlag bits
  int32_t command;
  std::string text;
  std::vector<ShownMenuItem> submenu;
};

struct ShownMenu {
  Point at;  // screen pixels
  bool rightButton;
  std::vector<ShownMenuItem> items;
};

class Display final : public DisplayServer {
 public:
  // The handles of the display's windows name `front` as their server: the display itself, or a
  // server of a real window system that keeps its window tree and pixels in this display.
  Display(int32_t width, int32_t height, Point screenOrigin = {0, 0}, DisplayServer* front = nullptr);
  // Destroying the display destroys its child windows, as a host closing its window would.
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  platform::NativeWindow window() const;
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  uint32_t pixel(int32_t x, int32_t y) const;
  // Child windows alive on this display, oldest first.
  std::vector<platform::NativeWindow> children() const;
  Rect childRect(platform::NativeWindow child) const;
  bool childAlive(platform::NativeWindow child) const;
  std::string childTitle(platform::NativeWindow child) const;

  // Marks the part of every child window under `area` (display pixels) as needing paint.
  void invalidate(const Rect& area);
  // Delivers every pending paint; returns how many windows were painted.
  int32_t paintAll();
  // A button press at a display position, delivered to the topmost child window under it; then the
  // rest of the scripted pointer, one step after another, with the host's idle after each event.
  bool press(Point where);
  // What the host's destruction of the window would do: every child hears its destroy message.
  void destroyWindows();

  // What another program dragging onto the display and letting go at `where` (display pixels) does:
  // the pointer moves there and the topmost child window under it, if it takes drops, gets the paths
  // or the text. True when a view took them.
  bool dropFiles(Point where, const std::vector<std::string>& paths);
  bool dropText(Point where, const std::string& text);
  bool acceptsDrops(platform::NativeWindow child) const;

  // Screen pixels handed out for drawing since the last reset: how much a repaint touched.
  int64_t touchedPixels() const { return touchedPixels_; }
  void resetTouchedPixels() { touchedPixels_ = 0; }
  // The smallest rectangle (display pixels) covering the pixels handed out since the last call.
  Rect takeChangedArea();

  // The clock stands still unless the host moves it; every sleep moves it by the slept time.
  void setTicks(uint32_t ticks) { ticks_ = ticks; }
  void advanceTicks(uint32_t millis) { ticks_ += millis; }
  uint32_t totalSleptMillis() const { return sleptMillis_; }

  void scriptPointer(std::vector<PointerStep> steps);
  // Moves the pointer at once: a window that holds it hears the move, or the release when the left
  // button is no longer down.
  void placePointer(Point position, int32_t buttons = 0);
  // The window holding the pointer, or none.
  platform::NativeWindow pointerHolder() const;
  // What the host does between two of the user's pointer events, as its message loop gives idle
  // time between messages: runs after a press and after each scripted step.
  void setHostIdle(std::function<void()> idle) { hostIdle_ = std::move(idle); }

  // The edit control open on this display (the newest), or none; what it shows; and the user's
  // part: typing replaces the selected text (all of it, when the control opens) or goes in at the
  // caret, the editing keys move the caret or delete, Enter and a focus change end editing, Escape
  // ends it with the text it opened with.
  platform::NativeWindow editControl() const;
  std::string editText() const;
  platform::TextPlacement editAlignment() const;
  std::string editFontFace() const;
  int32_t editFontHeight() const;
  void typeText(const std::string& text);
  void pressEditKey(EditKey key);
  void pressEnter();
  void pressEscape();
  void moveKeyboardFocusAway();
  void setDoubleClickMillis(uint32_t millis) { doubleClickMillis_ = millis; }

  // Menus opened on this display, oldest first, and the answers the user gives to the next ones:
  // a command number, or -1 for closing the menu without a choice (the answer when none is queued).
  const std::vector<ShownMenu>& shownMenus() const { return shownMenus_; }
  void queueMenuChoice(int32_t command) { menuChoices_.push_back(command); }

  int32_t oleInitBalance() const { return oleBalance_; }
  platform::NativeCursor shownCursor() const { return shownCursor_; }
  // The live native objects of every backend copy (the host's own and each module's) that has
  // opened a window on this display.
  int32_t watchedLiveObjects() const;

  // What the backend asks of its display.
  platform::NativeWindow createChildWindow(platform::NativeWindow parent, const char* title, int32_t width,
                                           int32_t height, platform::WindowEvents* events) override;
  void destroyChildWindow(platform::NativeWindow window) override;
  Rect screenRect(platform::NativeWindow window) override;
  uint32_t* windowRow(platform::NativeWindow window, int32_t y, int32_t& left, int32_t& right) override;
  void dispatchOnePendingPaint() override;
  bool acceptDrops(platform::NativeWindow window, platform::DropEvents* events) override;
  void capturePointer(platform::NativeWindow window) override;
  void releasePointer(platform::NativeWindow window) override;
  int32_t mouseButtons() override;
  Point cursorPosition() override;
  platform::NativeCursor currentCursor() override { return shownCursor_; }
  platform::NativeCursor systemCursor(int32_t kind) override;
  void showCursor(platform::NativeCursor cursor) override;
  uint32_t tickCount() override { return ticks_; }
  void sleep(uint32_t millis) override;
  void changeOleBalance(int32_t change) override { oleBalance_ += change; }
  void watchObjects(const ObjectCounter* counter) override;
  platform::NativeWindow createEditControl(platform::NativeWindow parent, const Rect& area, const char* text,
                                           platform::TextPlacement alignment, const platform::FontDescription& font,
                                           platform::EditControlEvents* events) override;
  void readEditText(platform::NativeWindow edit, char* text, int32_t capacity) override;
  uint32_t doubleClickMillis() override { return doubleClickMillis_; }
  int32_t trackPopupMenu(platform::NativeMenu menu, Point screen, bool rightButton) override;

 public:
  struct Window;

 private:
  Window* windowOf(platform::NativeWindow handle) const;
  Window* childAt(Point where) const;
  // The drop target under `where`, with the pointer moved there; none when no window there takes drops.
  platform::DropEvents* dropTargetAt(Point where);
  bool deliverPaint(Window* child);
  void destroyChild(Window* child);
  void movePointer(PointerStep step);
  void runPointerScript();
  void letHostIdle();
  Window* openEdit() const;
  void drawEdit(Window* edit);

  DisplayServer* front_;
  int32_t width_;
  int32_t height_;
  Point screenOrigin_;
  std::vector<uint32_t> pixels_;
  std::unique_ptr<Window> root_;
  std::vector<Window*> children_;
  int64_t touchedPixels_ = 0;
  Rect changedArea_ = emptyRect();

  uint32_t ticks_ = 0;
  uint32_t sleptMillis_ = 0;
  std::deque<PointerStep> pointerScript_;
  PointerStep pointer_{{0, 0}, 0};
  Window* pointerHolder_ = nullptr;
  std::function<void()> hostIdle_;
  int32_t oleBalance_ = 0;
  std::unique_ptr<platform::CursorTag[]> cursors_;
  platform::NativeCursor shownCursor_;
  std::vector<const ObjectCounter*> counters_;
  uint32_t doubleClickMillis_ = 500;
  std::vector<ShownMenu> shownMenus_;
  std::deque<int32_t> menuChoices_;
};

}  // namespace headless
