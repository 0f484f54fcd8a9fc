#pragma once
#include <cstdint>

#include "platform/Platform.h"

// How the headless backend talks to the display that shows its windows, as a program talks to its
// display server. The host program creates the display (headless::Display) and hands its window to
// the editor as the parent; every copy of the backend, the one inside a loaded module included,
// reaches the display only through these calls, which run the host's own code. The pointer's buttons
// and keys travel with its events (platform::WindowEvents), so no call asks for them.
namespace headless {

class DisplayServer {
 public:
  // A visible child window at (0, 0) of `parent` with its first paint pending; none for a parent
  // that is not alive.
  virtual platform::NativeWindow createChildWindow(platform::NativeWindow parent, const char* title, int32_t width,
                                                   int32_t height, platform::WindowEvents* events) = 0;
  // Its events are no longer heard; the handle is invalid afterwards.
  virtual void destroyChildWindow(platform::NativeWindow window) = 0;
  virtual Rect screenRect(platform::NativeWindow window) = 0;
  // The screen pixels under row `y` of a window from `left` to `right` (window pixels, right
  // exclusive), narrowed to the part the window shows on the screen: the pixel at the narrowed
  // left, the rest following it; none when nothing of the row is shown or the window is gone.
  virtual uint32_t* windowRow(platform::NativeWindow window, int32_t y, int32_t& left, int32_t& right) = 0;
  // Drops on the window go to `events` from now on, to nobody when it is none; false for a window
  // that is gone.
  virtual bool acceptDrops(platform::NativeWindow window, platform::DropEvents* events) = 0;

  // The window hears the pointer's moves and releases until it lets go or another window takes it.
  virtual void capturePointer(platform::NativeWindow window) = 0;
  // Nothing when another window holds the pointer.
  virtual void releasePointer(platform::NativeWindow window) = 0;
  // The keys go to the window while it holds the keyboard; letting go of it is harmless for a window
  // that does not.
  virtual void holdKeyboard(platform::NativeWindow window, bool hold) = 0;
  virtual Point cursorPosition() = 0;
  virtual platform::NativeCursor currentCursor() = 0;
  virtual platform::NativeCursor systemCursor(int32_t kind) = 0;
  virtual void showCursor(platform::NativeCursor cursor) = 0;

  // The density the display shows editors at.
  virtual platform::DisplayScale displayScale() = 0;

  virtual uint32_t tickCount() = 0;

  // A single-line edit control over `area` of `parent`, as platform::createEditControl describes.
  virtual platform::NativeWindow createEditControl(platform::NativeWindow parent, const Rect& area, const char* text,
                                                   platform::TextPlacement alignment,
                                                   const platform::FontDescription& font,
                                                   platform::EditControlEvents* events) = 0;
  virtual void readEditText(platform::NativeWindow edit, char* text, int32_t capacity) = 0;
  virtual uint32_t doubleClickMillis() = 0;
  // Shows the menu and answers the chosen command number, or -1.
  virtual int32_t trackPopupMenu(platform::NativeMenu menu, Point screen, bool rightButton) = 0;

 protected:
  ~DisplayServer() = default;
};

}  // namespace headless
