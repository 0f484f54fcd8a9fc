#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/DisplayProbe.h"
#include "platform/headless/DisplayServer.h"
#include "platform/headless/LineEditor.h"

// The window system every display of the native build is made of: screen pixels the software
// rasterizer draws into, the child windows and their paint queue, the window holding the pointer,
// the edit controls and the keyboard's way into them. A display (the scripted display, a real X
// server's) feeds it its user's input as events and supplies the clock and the menus.
namespace headless {

class Screen : public DisplayServer {
 public:
  // Window handles carry `probe` (none for a real window system's display). Editors open on it at
  // `scale`; the sizes and positions here are all device pixels.
  Screen(int32_t width, int32_t height, Point screenOrigin = {0, 0}, DisplayProbe* probe = nullptr,
         platform::DisplayScale scale = platform::DisplayScale::Normal);
  // Destroying the screen destroys its child windows, as a host closing its window would.
  virtual ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  platform::NativeWindow window() const;
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  uint32_t pixel(int32_t x, int32_t y) const;
  // Child windows alive on this screen, oldest first.
  std::vector<platform::NativeWindow> children() const;
  Rect childRect(platform::NativeWindow child) const;
  bool childAlive(platform::NativeWindow child) const;
  std::string childTitle(platform::NativeWindow child) const;

  // Marks the part of every child window under `area` (display pixels) as needing paint.
  void invalidate(const Rect& area);
  // Delivers every pending paint; returns how many windows were painted.
  int32_t paintAll();
  // What the host's destruction of the window would do: every child hears its destroy message.
  void destroyWindows();

  // Screen pixels handed out for drawing since the last reset: how much a repaint touched.
  int64_t touchedPixels() const { return touchedPixels_; }
  void resetTouchedPixels() { touchedPixels_ = 0; }
  // The smallest rectangle (display pixels) covering the pixels handed out since the last call.
  Rect takeChangedArea();

  // The user's pointer. A press at a display position goes to the topmost child window under it;
  // false when there is none.
  bool pressAt(Point where, int32_t state);
  // The pointer moved to `position` (screen pixels) with `state`: the window holding it hears the
  // move, or the release when the left button is no longer down.
  void pointerTo(Point position, int32_t state);
  // A wheel turn over a display position, to the topmost child window under it; true when used.
  bool wheelAt(Point where, float distance, int32_t state);
  // The window holding the pointer, or none.
  platform::NativeWindow pointerHolder() const;

  // A key press: an open edit control takes it (see below); otherwise it goes to the window holding
  // the keyboard, else to the newest child window, as keys go to the window a desktop has focused.
  // True when something used it.
  bool pressKey(const platform::KeyEvent& key);
  // The window holding the keyboard, or none.
  platform::NativeWindow keyboardHolder() const;

  // The edit control open on this screen (the newest), or none; what it shows; and the keyboard's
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

  // What the windows of the backend ask of the window system.
  platform::NativeWindow createChildWindow(platform::NativeWindow parent, const char* title, int32_t width,
                                           int32_t height, platform::WindowEvents* events) override;
  void destroyChildWindow(platform::NativeWindow window) override;
  Rect screenRect(platform::NativeWindow window) override;
  uint32_t* windowRow(platform::NativeWindow window, int32_t y, int32_t& left, int32_t& right) override;
  bool acceptDrops(platform::NativeWindow window, platform::DropEvents* events) override;
  void capturePointer(platform::NativeWindow window) override;
  void releasePointer(platform::NativeWindow window) override;
  void holdKeyboard(platform::NativeWindow window, bool hold) override;
  platform::DisplayScale displayScale() override { return scale_; }
  Point cursorPosition() override { return pointer_; }
  platform::NativeCursor currentCursor() override { return shownCursor_; }
  platform::NativeCursor shownCursor() const { return shownCursor_; }
  platform::NativeCursor systemCursor(int32_t kind) override;
  void showCursor(platform::NativeCursor cursor) override;
  platform::NativeWindow createEditControl(platform::NativeWindow parent, const Rect& area, const char* text,
                                           platform::TextPlacement alignment, const platform::FontDescription& font,
                                           platform::EditControlEvents* events) override;
  void readEditText(platform::NativeWindow edit, char* text, int32_t capacity) override;

  struct Window;

 protected:
  Point screenOrigin() const { return screenOrigin_; }
  int32_t pointerState() const { return pointerState_; }
  // A press at `where` (display pixels) that finds the pointer at `pointer` (screen pixels).
  bool pressAt(Point where, int32_t state, Point pointer);
  // The drop target under `where` (display pixels), with the pointer moved there and `local` set to
  // where that is in the target's window; none when no window there takes drops.
  platform::DropEvents* dropTargetAt(Point where, Point& local);
  bool takesDrops(platform::NativeWindow child) const;

 private:
  Window* windowOf(platform::NativeWindow handle) const;
  Window* childAt(Point where) const;
  bool deliverPaint(Window* child);
  void destroyChild(Window* child);
  Window* openEdit() const;
  bool editKey(const platform::KeyEvent& key);
  void drawEdit(Window* edit);

  DisplayProbe* probe_;
  platform::DisplayScale scale_;
  int32_t width_;
  int32_t height_;
  Point screenOrigin_;
  std::vector<uint32_t> pixels_;
  std::unique_ptr<Window> root_;
  std::vector<Window*> children_;
  int64_t touchedPixels_ = 0;
  Rect changedArea_ = emptyRect();

  Point pointer_{0, 0};  // screen pixels
  int32_t pointerState_ = 0;
  Window* pointerHolder_ = nullptr;
  Window* keyboardHolder_ = nullptr;
  std::unique_ptr<platform::CursorTag[]> cursors_;
  platform::NativeCursor shownCursor_;
};

}  // namespace headless
