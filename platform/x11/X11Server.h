#pragma once
#include <X11/Xlib.h>

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/Screen.h"
#include "platform/x11/EditorDisplay.h"
#include "platform/x11/Presenter.h"

namespace x11 {

// The display behind an EditorDisplay: a screen of the software rasterizer whose pixels are the X
// window's, fed by the X server's events (presses, moves, releases, wheel turns, keys) and keeping
// the X server's clock, pointer grabs, cursors, keyboard focus and menus. The "screen" the frame
// sees starts at the X window's top-left corner.
class EditorDisplay::Server final : public headless::Screen {
 public:
  static constexpr size_t systemCursorCount = 6;

  // Connects to `displayName` (none: $DISPLAY) and opens a window of width x height device pixels
  // whose editors draw at `scale`; `why` says what failed.
  Server(const char* displayName, ::Window parent, int32_t width, int32_t height, const char* title,
         platform::DisplayScale scale, std::string& why);
  ~Server() override;

  bool isOpen() const { return connection_ != nullptr && presenter_ != nullptr; }
  ::Window xWindow() const { return window_; }
  bool idle();
  void setTitle(const char* title);
  std::vector<SpareKey> takeSpareKeys();

  platform::NativeWindow createChildWindow(platform::NativeWindow parent, const char* title, int32_t width,
                                           int32_t height, platform::WindowEvents* events) override;
  void capturePointer(platform::NativeWindow window) override;
  void releasePointer(platform::NativeWindow window) override;
  void holdKeyboard(platform::NativeWindow window, bool hold) override;
  void showCursor(platform::NativeCursor cursor) override;
  uint32_t tickCount() override;
  platform::NativeWindow createEditControl(platform::NativeWindow parent, const Rect& area, const char* text,
                                           platform::TextPlacement alignment, const platform::FontDescription& font,
                                           platform::EditControlEvents* events) override;
  uint32_t doubleClickMillis() override;
  int32_t trackPopupMenu(platform::NativeMenu menu, Point screen, bool rightButton) override;

 private:
  bool createWindow(::Window parent, int32_t width, int32_t height, const char* title, std::string& why);
  bool nextEvent(XEvent& event);
  void handle(XEvent& event);
  void handleButtonPress(const XButtonEvent& event);
  void handleKey(XKeyEvent& event);
  // Sends a key the panel did not use to the host's window.
  void forwardToHost(XKeyEvent event);
  void takeFocus();
  bool keyboardFocusLeft(const XFocusChangeEvent& event);
  void windowGone();
  void giveBackFocus();
  void presentChanges();
  void present(const Rect& area);

  ::Display* connection_;
  ::Window parent_ = 0;
  ::Window window_ = 0;
  bool topLevel_ = false;
  Atom deleteWindow_ = 0;
  Visual* visual_ = nullptr;
  int depth_ = 0;
  bool gone_ = false;
  std::unique_ptr<Presenter> presenter_;
  std::deque<XEvent> deferred_;  // events read while a menu was open, handled at the next idle
  // The keyboard focus before a read-out took it, to give back when the panel closes.
  bool tookFocus_ = false;
  ::Window focusBefore_ = None;
  int revertBefore_ = RevertToPointerRoot;
  std::array<Cursor, systemCursorCount> cursors_{};  // made when first shown
  std::vector<SpareKey> spareKeys_;
};

}  // namespace x11
