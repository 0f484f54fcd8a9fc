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

// Declares the program aware of the screen's density, as hosts made for dense screens do: from
// then on its windows tell the screen's real DPI rather than the 96 the system shows older programs.
void declareDpiAware();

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

}  // namespace win32
