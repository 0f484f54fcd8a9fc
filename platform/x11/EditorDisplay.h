#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/DisplayScale.h"
#include "platform/Platform.h"

// An editor's display on a real X server, for a plug-in UI inside a Linux host: a connection of its
// own, one X window (a child of the host's window, or a top-level window when the host gives none)
// showing the pixels the software rasterizer draws, and the window's input turned into the calls
// the editor's frame expects. The host hands window() to the editor as its parent window and calls
// idle() from its UI thread. Nothing of Xlib shows here.
namespace x11 {

// An X window id as a host hands it over.
using WindowId = unsigned long;

// A key the panel did not use (no read-out is being edited and no focused control took it), which
// the owner of a top-level window may bind to commands of its own: a digit, or paging up and down.
// Inside a host's window every key the panel does not use goes to that window instead.
enum class SpareKey { Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, PageUp, PageDown };

class EditorDisplay {
 public:
  // Connects to `displayName` (none: $DISPLAY) and makes a window inside `parent` (0: a top-level
  // window, which the window manager shows with `title`) for an editor of width x height logical
  // pixels shown at `scale`: the window and its input are in device pixels, so it is that many times
  // larger. See isOpen() and failure().
  EditorDisplay(const char* displayName, WindowId parent, int32_t width, int32_t height, const char* title,
                platform::DisplayScale scale = platform::DisplayScale::Normal);
  // Closes the window and the connection, whether or not the host destroyed its window first.
  ~EditorDisplay();
  EditorDisplay(const EditorDisplay&) = delete;
  EditorDisplay& operator=(const EditorDisplay&) = delete;

  bool isOpen() const;
  // Why the display did not open; empty when it did.
  const std::string& failure() const { return failure_; }

  // The window to hand the editor as its parent; none when the display did not open.
  platform::NativeWindow window() const;
  WindowId xWindow() const;

  // Handles what the X server sent without waiting for more, lets the editor's windows paint and
  // shows what changed. False once the window is gone (the host destroyed it or the user closed it).
  bool idle();

  // A top-level window's title, as the window manager shows it.
  void setTitle(const char* title);
  // The spare keys pressed since the last call, oldest first.
  std::vector<SpareKey> takeSpareKeys();

 private:
  class Server;
  std::string failure_;  // before the server, which writes it while it is made
  std::unique_ptr<Server> server_;
};

}  // namespace x11
