#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/DisplayProbe.h"
#include "platform/headless/Screen.h"

// The in-memory display that host programs without a user (qpxhost's snapshot and checks, the
// tests) show editors on: a screen whose user is a script. The host passes window() to an editor as
// the parent; the editor's frame, inside a loaded module or in the host's own process, then draws on
// this display, hears its scripted pointer and keys and reads its clock, which stands still unless
// the host moves it. The display also counts OLE's initialisations and watches the native objects of
// every backend copy that draws on it. Several editors, of one module or of several, can share one
// display.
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

class Display final : public Screen, private DisplayProbe {
 public:
  // Width, height and every position are device pixels; editors open on it at `scale`.
  Display(int32_t width, int32_t height, Point screenOrigin = {0, 0},
          platform::DisplayScale scale = platform::DisplayScale::Normal);

  // A button press at a display position, delivered to the topmost child window under it with the
  // buttons of the script's first step; then the rest of the scripted pointer, one step after
  // another, with the host's idle after each event.
  bool press(Point where);
  void scriptPointer(std::vector<PointerStep> steps);
  // Moves the pointer at once: a window that holds it hears the move, or the release when the left
  // button is no longer down.
  void placePointer(Point position, int32_t buttons = 0);
  // The pointer moves to `where` (display pixels) with `keys` held and the wheel turns there; true
  // when a view used the turn.
  bool turnWheel(Point where, int32_t keys, float distance);
  // What the host does between two of the user's pointer events, as its message loop gives idle
  // time between messages: runs after a press and after each scripted step.
  void setHostIdle(std::function<void()> idle) { hostIdle_ = std::move(idle); }

  // What another program dragging onto the display and letting go at `where` (display pixels) does:
  // the pointer moves there and the topmost child window under it, if it takes drops, gets the paths
  // or the text. True when a view took them.
  bool dropFiles(Point where, const std::vector<std::string>& paths);
  bool dropText(Point where, const std::string& text);
  bool acceptsDrops(platform::NativeWindow child) const { return takesDrops(child); }

  // The clock stands still unless the host moves it.
  void setTicks(uint32_t ticks) { ticks_ = ticks; }
  void advanceTicks(uint32_t millis) { ticks_ += millis; }
  void setDoubleClickMillis(uint32_t millis) { doubleClickMillis_ = millis; }

  // Menus opened on this display, oldest first, and the answers the user gives to the next ones:
  // a command number, or -1 for closing the menu without a choice (the answer when none is queued).
  const std::vector<ShownMenu>& shownMenus() const { return shownMenus_; }
  void queueMenuChoice(int32_t command) { menuChoices_.push_back(command); }

  int32_t oleInitBalance() const { return oleBalance_; }
  // The live native objects of every backend copy (the host's own and each module's) that has
  // opened a window on this display.
  int32_t watchedLiveObjects() const;

  uint32_t tickCount() override { return ticks_; }
  uint32_t doubleClickMillis() override { return doubleClickMillis_; }
  int32_t trackPopupMenu(platform::NativeMenu menu, Point screen, bool rightButton) override;

 private:
  void changeOleBalance(int32_t change) override { oleBalance_ += change; }
  void watchObjects(const ObjectCounter* counter) override;
  void runPointerScript();
  void letHostIdle();

  uint32_t ticks_ = 0;
  std::deque<PointerStep> pointerScript_;
  std::function<void()> hostIdle_;
  int32_t oleBalance_ = 0;
  std::vector<const ObjectCounter*> counters_;
  uint32_t doubleClickMillis_ = 500;
  std::vector<ShownMenu> shownMenus_;
  std::deque<int32_t> menuChoices_;
};

}  // namespace headless
