#pragma once
#include <X11/Xlib.h>

#include <array>
#include <deque>
#include <memory>
#include <string>

#include "platform/headless/HeadlessDisplay.h"
#include "platform/x11/EditorDisplay.h"
#include "platform/x11/Presenter.h"

namespace x11 {

// The display server behind an EditorDisplay. The window tree, its paint queue and its pixels live
// in an in-memory display whose window handles name this server, so every call of the editor's
// backend comes here; the tree's calls go on to it, while the pointer, the keys, the clock and the
// menus are the X server's. Window pixels are the X window's pixels, so the "screen" the frame
// sees starts at the X window's top-left corner.
class EditorDisplay::Server final : public headless::DisplayServer {
 public:
  static constexpr size_t systemCursorCount = 6;

  // Connects to `displayName` (none: $DISPLAY) and opens the window; `why` says what failed.
  Server(const char* displayName, Window parent, int32_t width, int32_t height, std::string& why);
  ~Server();

  bool isOpen() const { return connection_ != nullptr && presenter_ != nullptr; }
  platform::NativeWindow window() const { return screen_.window(); }
  Window xWindow() const { return window_; }
  bool idle();
  void setWheelListener(WheelListener* listener) { wheel_ = listener; }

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
  platform::NativeCursor currentCursor() override;
  platform::NativeCursor systemCursor(int32_t kind) override;
  void showCursor(platform::NativeCursor cursor) override;
  uint32_t tickCount() override;
  void sleep(uint32_t millis) override;
  void changeOleBalance(int32_t change) override;
  void watchObjects(const headless::ObjectCounter* counter) override;
  platform::NativeWindow createEditControl(platform::NativeWindow parent, const Rect& area, const char* text,
                                           platform::TextPlacement alignment, const platform::FontDescription& font,
                                           platform::EditControlEvents* events) override;
  void readEditText(platform::NativeWindow edit, char* text, int32_t capacity) override;
  uint32_t doubleClickMillis() override;
  int32_t trackPopupMenu(platform::NativeMenu menu, Point screen, bool rightButton) override;

 private:
  bool createWindow(Window parent, int32_t width, int32_t height, std::string& why);
  bool nextEvent(XEvent& event);
  void handle(XEvent& event);
  void handleButtonPress(const XButtonEvent& event);
  void handleKey(XKeyEvent& event);
  bool keyboardFocusLeft(const XFocusChangeEvent& event);
  void windowGone();
  void giveBackFocus();
  void presentChanges();
  void present(const Rect& area);

  // The pointer's three events, delivered through the in-memory display: a press to the window
  // under it, a move and a release to the window holding the pointer.
  void pointerPressed(Point where, int32_t flags);
  void pointerMoved(Point where, int32_t flags);
  void buttonReleased(Point where, int32_t flags);

  ::Display* connection_;
  Window parent_ = 0;
  Window window_ = 0;
  bool topLevel_ = false;
  Atom deleteWindow_ = 0;
  Visual* visual_ = nullptr;
  int depth_ = 0;
  bool gone_ = false;
  headless::Display screen_;
  std::unique_ptr<Presenter> presenter_;
  std::deque<XEvent> deferred_;  // events read while a menu was open, handled at the next idle
  Point pointer_{0, 0};
  int32_t pointerFlags_ = 0;
  WheelListener* wheel_ = nullptr;
  // The keyboard focus before a read-out took it, to give back when the panel closes.
  bool tookFocus_ = false;
  Window focusBefore_ = None;
  int revertBefore_ = RevertToPointerRoot;
  std::array<Cursor, systemCursorCount> cursors_{};  // made when first shown
};

}  // namespace x11
