/*
 * Test helpers for talking to a real X server: checking that DISPLAY is set, keeping one
 * connection open for the whole program, running xdotool, counting the process's open files and
 * the server's clients and resources, counting X errors, reading back a window's pixels, and
 * searching the window tree. All X errors seen while an XErrorCount lives go to one file-scope
 * counter through a replaced handler. windowPixels converts the server's pixels into the same red
 * + 256 green + 65536 blue packing the tests build their expected panels in.
 */
#include <gtest/gtest.h>
// clang-format off
#include "x11/XClient.h"
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
// clang-format on
#include <dirent.h>

#include <cstdlib>

namespace xclient {

namespace {

// Shared by every XErrorCount, so nested counters see the same total, and constructing one resets
// it for any other still alive.
int xErrors = 0;
// Returning 0 lets Xlib carry on after the error rather than ending the process, so a test can go
// on to assert on the count.
int countingErrorHandler(Display*, XErrorEvent*) {
  xErrors++;
  return 0;
}

// Finds the mask's lowest set bit and shifts the masked bits down to it, e.g. pixel 0x12AB34 with
// mask 0x00FF00 gives shift 8 and 0xAB.
uint32_t channel(unsigned long pixel, unsigned long mask) {
  int shift = 0;
  while (((mask >> shift) & 1) == 0) shift++;
  return static_cast<uint32_t>((pixel & mask) >> shift);
}

}  // namespace

bool displayIsSet() {
  const char* name = std::getenv("DISPLAY");
  return name != nullptr && *name != '\0';
}

void holdTheServer() {
  // A function-local static opens the connection once, on the first call, and never closes it, so
  // later calls reuse it and it outlives every test's own connections.
  static Display* const held = XOpenDisplay(nullptr);
  (void)held;
}

bool xdotool(const std::string& arguments) {
  std::string command = "xdotool " + arguments;
  // std::system's status is 0 only when the shell ran xdotool and xdotool succeeded.
  bool done = std::system(command.c_str()) == 0;
  EXPECT_TRUE(done) << command;
  return done;
}

int openFiles() {
  int count = 0;
  // The listing holds ".", "..", and the descriptor opendir itself holds, but that fixed extra is
  // the same on every call, so comparing two counts still shows leaks.
  if (DIR* folder = opendir("/proc/self/fd")) {
    while (readdir(folder)) count++;
    closedir(folder);
  }
  return count;
}

ServerResources serverResources(Display* connection) {
  ServerResources counted;
  XResClient* clients = nullptr;
  // When the XRes query fails, both counts stay 0.
  if (!XResQueryClients(connection, &counted.clients, &clients)) return counted;
  for (int i = 0; i < counted.clients; i++) {
    int kinds = 0;
    XResType* types = nullptr;
    // A client whose resources cannot be queried adds nothing to the total but still counts in
    // clients.
    if (!XResQueryClientResources(connection, clients[i].resource_base, &kinds, &types)) continue;
    for (int k = 0; k < kinds; k++) counted.resources += types[k].count;
    XFree(types);
  }
  XFree(clients);
  return counted;
}

// Installs the counting handler and keeps the one it replaced, and the destructor puts that one
// back.
XErrorCount::XErrorCount() : previous_(XSetErrorHandler(countingErrorHandler)) { xErrors = 0; }
XErrorCount::~XErrorCount() { XSetErrorHandler(previous_); }
int XErrorCount::errors() const { return xErrors; }

std::vector<uint32_t> windowPixels(Display* connection, Window window, int32_t width, int32_t height) {
  XWindowAttributes attributes{};
  // A window that is not on the screen has no pixels to read (and asking is an X error).
  if (!XGetWindowAttributes(connection, window, &attributes) || attributes.map_state != IsViewable) return {};
  XImage* image = XGetImage(connection, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                            AllPlanes, ZPixmap);
  std::vector<uint32_t> pixels;
  if (image == nullptr) return pixels;
  const Visual* visual = attributes.visual;
  for (int32_t y = 0; y < height; y++) {
    for (int32_t x = 0; x < width; x++) {
      // Each channel is assumed to fit in 8 bits. For the 24-bit RGB masks, pixel 0xFF8000 gives
      // red 0xFF, green 0x80 and blue 0, so the result is 0x0080FF.
      unsigned long pixel = XGetPixel(image, x, y);
      pixels.push_back(channel(pixel, visual->red_mask) | channel(pixel, visual->green_mask) << 8 |
                       channel(pixel, visual->blue_mask) << 16);
    }
  }
  XDestroyImage(image);
  return pixels;
}

Window findWindowOfSize(Display* connection, Window top, int32_t width, int32_t height) {
  Window root = 0;
  Window above = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(connection, top, &root, &above, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; i++) {
    // Each child's subtree is searched before the child itself is checked, so a match nested
    // deeper wins over a same-sized container above it.
    found = findWindowOfSize(connection, children[i], width, height);
    XWindowAttributes attributes{};
    if (found == 0 && XGetWindowAttributes(connection, children[i], &attributes) && attributes.width == width &&
        attributes.height == height) {
      found = children[i];
    }
  }
  if (children) XFree(children);
  return found;
}


Window topLevelNamed(Display* connection, const char* title) {
  Window root = 0;
  Window above = 0;
  Window* children = nullptr;
  unsigned count = 0;
  Window found = 0;
  XQueryTree(connection, DefaultRootWindow(connection), &root, &above, &children, &count);
  for (unsigned i = 0; i < count && found == 0; i++) {
    char* name = nullptr;
    if (XFetchName(connection, children[i], &name) && name != nullptr) {
      // rfind starting at position 0 only matches at the start of the name, so this is a prefix
      // test.
      if (std::string(name).rfind(title, 0) == 0) found = children[i];
      XFree(name);
    }
  }
  if (children) XFree(children);
  return found;
}

}  // namespace xclient
