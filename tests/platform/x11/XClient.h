#pragma once
// A test program's own side of an X server: what tests that show a panel on a real X server (Xvfb)
// and drive it with real input share. Include it after GoogleTest: Xlib's macros (None, Bool,
// Status) clash with GoogleTest's names.
#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace xclient {

// Whether DISPLAY names an X server to test on.
bool displayIsSet();

// An X server resets when its last client leaves (Xvfb does, unless told not to), and a client that
// connects during the reset is turned away; a connection held for the whole program keeps one test's
// end from failing the next one's start.
void holdTheServer();

// Runs xdotool with these arguments; false (and the command named in a test failure) when it fails.
bool xdotool(const std::string& arguments);

int openFiles();

// The X server's resources of all its clients, and how many clients it has.
struct ServerResources {
  int clients = 0;
  long resources = 0;
};
ServerResources serverResources(Display* connection);

// Every X error of the process counted while it lives, the previous handler back afterwards.
class XErrorCount {
 public:
  XErrorCount();
  ~XErrorCount();
  XErrorCount(const XErrorCount&) = delete;
  XErrorCount& operator=(const XErrorCount&) = delete;
  int errors() const;

 private:
  int (*previous_)(Display*, XErrorEvent*);
};

// A window's top-left width x height pixels as the X server holds them, as native colour values
// (red + 256 green + 65536 blue); empty when they cannot be read or the window is not viewable.
std::vector<uint32_t> windowPixels(Display* connection, Window window, int32_t width, int32_t height);

// The innermost window of exactly width x height in the tree under `top` (a host's containers often
// have the size of what they embed), 0 for none.
Window findWindowOfSize(Display* connection, Window top, int32_t width, int32_t height);

// The top-level window whose title starts with `title` (hosts add a preset's or a program's name),
// 0 for none.
Window topLevelNamed(Display* connection, const char* title);

}  // namespace xclient
