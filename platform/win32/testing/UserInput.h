#pragma once
#include <cstdint>
#include <string>

#include "platform/win32/testing/HostWindow.h"

namespace win32 {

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

}  // namespace win32
