#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"

// What a host program (the tests) needs of Win32 to give an editor a parent window and to look at
// what the toolkit made of it, without including windows.h itself.
namespace win32 {

// A visible top-level window, destroyed with the object.
class HostWindow {
 public:
  HostWindow(int32_t width, int32_t height);
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  platform::NativeWindow window() const { return window_; }

 private:
  platform::NativeWindow window_;
};

// The running program's own instance handle.
void* programInstance();
std::string windowClassName(platform::NativeWindow window);
std::string windowTitle(platform::NativeWindow window);
// The window's client area, placed in its parent's client coordinates.
Rect windowPlacement(platform::NativeWindow window);
platform::NativeWindow windowParent(platform::NativeWindow window);
bool isWindowAlive(platform::NativeWindow window);
bool isClassRegistered(const std::string& className);

enum class Button { Left, Right, Middle };
// Sends the button-down message with the raw position word (low 16 bits x, high 16 bits y).
void sendButtonDown(platform::NativeWindow window, Button button, uint32_t positionWord);
void sendButtonUp(platform::NativeWindow window, Button button, uint32_t positionWord);
// With the buttons and keys `held` (InputFlag bits) as the message reports them.
void sendMouseMove(platform::NativeWindow window, uint32_t positionWord, int32_t held = 0);
// Marks the whole window as needing paint.
void invalidate(platform::NativeWindow window);
// Marks it clean and sends a paint message all the same.
void sendPaintWithoutUpdate(platform::NativeWindow window);
// Delivers every message waiting for this thread.
void pumpMessages();
// Keeps delivering messages for a while, as a window that has just appeared settles on the screen.
void pumpMessagesFor(int32_t millis);

// Where a window's client area starts on the screen.
Point clientOrigin(platform::NativeWindow window);

// Real input, as a user gives it: pointer and keys through the X server the windows are shown on
// (xdotool), run on a thread of its own so that the caller can meanwhile sit in a modal loop such as
// a popup menu's. Steps run in the order they
// were added once start() is called; finish() pumps the caller's messages until they are done.
class UserInput {
 public:
  UserInput();
  ~UserInput();
  UserInput(const UserInput&) = delete;
  UserInput& operator=(const UserInput&) = delete;

  // A press held long enough for the window to see the button down before it goes up.
  UserInput& click(Point screen, Button button = Button::Left, int32_t holdMillis = 200);
  UserInput& moveTo(Point screen);
  UserInput& press(Button button);
  UserInput& release(Button button);
  UserInput& type(const std::string& text);
  UserInput& key(uint8_t virtualKey);
  UserInput& pause(int32_t millis);
  // Runs on the input thread at this point of the script.
  UserInput& then(void (*step)(void* data), void* data);

  void start();
  void finish();

 private:
  struct Script;
  Script* script_;
};

// The open popup menu's items as the system holds them: text and MF_ flags, in order; empty when no
// menu is open.
struct MenuItemSeen {
  std::string text;
  uint32_t flags;
};
std::vector<MenuItemSeen> openMenuItems();

// The first child of `parent` whose class is `className` (any letter case), or none.
platform::NativeWindow findChild(platform::NativeWindow parent, const std::string& className);
std::string windowText(platform::NativeWindow window);
// The height of the window's font as its LOGFONT gives it; 0 without a font.
int32_t windowFontHeight(platform::NativeWindow window);
uint32_t windowStyle(platform::NativeWindow window);
// Makes the window the one that takes the keyboard.
void bringToFront(platform::NativeWindow window);

// The process's live GDI and USER objects as the system counts them (0 where it does not).
struct GuiObjects {
  uint32_t gdi;
  uint32_t user;
};
GuiObjects guiObjects();
// The colour of a screen pixel of the window's client area (red + 256 green + 65536 blue).
uint32_t windowPixel(platform::NativeWindow window, Point at);

}  // namespace win32
