#include "platform/x11/X11Server.h"

#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>

#include <ctime>
#include <utility>

#include "platform/InputFlags.h"
#include "platform/x11/ErrorTrap.h"
#include "platform/x11/MenuPopup.h"

namespace x11 {

namespace {

constexpr long windowEvents = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                              StructureNotifyMask | FocusChangeMask;
constexpr unsigned wheelAway = Button4;
constexpr unsigned wheelToward = Button5;
constexpr int32_t millisPerSecond = 1000;
constexpr long nanosPerMilli = 1000000;
constexpr size_t typedCapacity = 16;
constexpr char firstPrintable = 0x20;
constexpr char deleteCharacter = 0x7F;
// X leaves the double-click interval to each toolkit; this is the one most of them use.
constexpr uint32_t commonDoubleClickMillis = 500;

int32_t buttonFlag(unsigned button) {
  switch (button) {
    case Button1:
      return ButtonLeft;
    case Button2:
      return ButtonMiddle;
    case Button3:
      return ButtonRight;
    default:
      return 0;
  }
}

// The buttons and modifiers held, as the toolkit's input flags.
int32_t flagsOf(unsigned state) {
  int32_t flags = 0;
  if (state & Button1Mask) flags |= ButtonLeft;
  if (state & Button2Mask) flags |= ButtonMiddle;
  if (state & Button3Mask) flags |= ButtonRight;
  if (state & ShiftMask) flags |= KeyShift;
  if (state & ControlMask) flags |= KeyControl;
  if (state & Mod1Mask) flags |= KeyAlt;
  return flags;
}

// The platform's code for an X key symbol; Other for a key it has none for.
platform::KeyCode keyCodeOf(KeySym symbol) {
  using platform::KeyCode;
  switch (symbol) {
    case XK_Tab:
    case XK_ISO_Left_Tab:
    case XK_KP_Tab: return KeyCode::Tab;
    case XK_Return:
    case XK_KP_Enter: return KeyCode::Enter;
    case XK_Escape: return KeyCode::Escape;
    case XK_space:
    case XK_KP_Space: return KeyCode::Space;
    case XK_Up:
    case XK_KP_Up: return KeyCode::Up;
    case XK_Down:
    case XK_KP_Down: return KeyCode::Down;
    case XK_Left:
    case XK_KP_Left: return KeyCode::Left;
    case XK_Right:
    case XK_KP_Right: return KeyCode::Right;
    case XK_Page_Up:
    case XK_KP_Page_Up: return KeyCode::PageUp;
    case XK_Page_Down:
    case XK_KP_Page_Down: return KeyCode::PageDown;
    case XK_Home:
    case XK_KP_Home: return KeyCode::Home;
    case XK_End:
    case XK_KP_End: return KeyCode::End;
    case XK_Delete:
    case XK_KP_Delete: return KeyCode::Delete;
    case XK_BackSpace: return KeyCode::Backspace;
    default: return KeyCode::Other;
  }
}

// The X cursor-font shapes nearest the frame's pointer kinds 1 to 6 (busy, sizing west-east,
// north-south, all ways, north-east to south-west, north-west to south-east). X has no diagonal
// double arrow, so the diagonals show the corner that moves.
constexpr unsigned cursorShapes[] = {XC_watch,  XC_sb_h_double_arrow,   XC_sb_v_double_arrow,
                                     XC_fleur, XC_bottom_left_corner, XC_bottom_right_corner};
constexpr int32_t firstSystemCursor = 1;

// What a drag hears while it holds the pointer, wherever the pointer goes.
constexpr unsigned draggingEvents = ButtonReleaseMask | PointerMotionMask | ButtonMotionMask;

// The keys a panel that is not being typed into leaves to its window's owner.
bool spareKeyOf(KeySym symbol, SpareKey& key) {
  if (symbol >= XK_0 && symbol <= XK_9) {
    key = static_cast<SpareKey>(static_cast<int>(SpareKey::Digit0) + static_cast<int>(symbol - XK_0));
    return true;
  }
  if (symbol >= XK_KP_0 && symbol <= XK_KP_9) {
    key = static_cast<SpareKey>(static_cast<int>(SpareKey::Digit0) + static_cast<int>(symbol - XK_KP_0));
    return true;
  }
  if (symbol == XK_Page_Up || symbol == XK_KP_Page_Up) {
    key = SpareKey::PageUp;
    return true;
  }
  if (symbol == XK_Page_Down || symbol == XK_KP_Page_Down) {
    key = SpareKey::PageDown;
    return true;
  }
  return false;
}

}  // namespace

EditorDisplay::Server::Server(const char* displayName, ::Window parent, int32_t width, int32_t height,
                              const char* title, platform::DisplayScale scale, std::string& why)
    : headless::Screen(width, height, {0, 0}, nullptr, scale), connection_(XOpenDisplay(displayName)) {
  if (connection_ == nullptr) {
    why = "cannot connect to the X server";
    return;
  }
  if (width <= 0 || height <= 0) {
    why = "the editor has no size";
    return;
  }
  createWindow(parent, width, height, title, why);
}

// A window the host destroyed with its own is not destroyed again; whatever the server says about
// the clean-up stays inside this connection.
EditorDisplay::Server::~Server() {
  if (connection_ == nullptr) return;
  {
    ErrorTrap trap(connection_);
    XSync(connection_, False);
    XEvent event;
    while (nextEvent(event)) {
      if (event.type == DestroyNotify && event.xdestroywindow.window == window_) gone_ = true;
    }
    giveBackFocus();
    presenter_.reset();
    for (Cursor cursor : cursors_) {
      if (cursor != None) XFreeCursor(connection_, cursor);
    }
    if (window_ != 0 && !gone_) XDestroyWindow(connection_, window_);
  }
  XCloseDisplay(connection_);
}

bool EditorDisplay::Server::createWindow(::Window parent, int32_t width, int32_t height, const char* title,
                                         std::string& why) {
  ErrorTrap trap(connection_);
  topLevel_ = parent == 0;
  parent_ = topLevel_ ? DefaultRootWindow(connection_) : parent;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(connection_, parent_, &attributes) || trap.failed()) {
    why = "the host's window does not exist";
    return false;
  }
  visual_ = attributes.visual;
  depth_ = attributes.depth;
  if (PixelLayout::of(visual_, depth_, why) == nullptr) return false;
  XSetWindowAttributes set{};
  set.background_pixmap = None;
  set.border_pixel = 0;
  set.event_mask = windowEvents;
  set.colormap = attributes.colormap;
  unsigned long setMask = CWBackPixmap | CWBorderPixel | CWEventMask | (attributes.colormap ? CWColormap : 0);
  window_ = XCreateWindow(connection_, parent_, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                          depth_, InputOutput, visual_, setMask, &set);
  if (topLevel_) {
    XStoreName(connection_, window_, title);
    XSizeHints* hints = XAllocSizeHints();
    hints->flags = PMinSize | PMaxSize;
    hints->min_width = hints->max_width = width;
    hints->min_height = hints->max_height = height;
    XSetWMNormalHints(connection_, window_, hints);
    XFree(hints);
    deleteWindow_ = XInternAtom(connection_, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(connection_, window_, &deleteWindow_, 1);
  } else {
    XSelectInput(connection_, parent_, StructureNotifyMask);
  }
  presenter_ = Presenter::create(connection_, visual_, depth_, window_, width, height, why);
  XMapWindow(connection_, window_);
  if (presenter_ == nullptr || trap.failed()) {
    if (why.empty()) why = "the X server refused the editor's window";
    presenter_.reset();
    XDestroyWindow(connection_, window_);
    window_ = 0;
    return false;
  }
  return true;
}

bool EditorDisplay::Server::nextEvent(XEvent& event) {
  if (!deferred_.empty()) {
    event = deferred_.front();
    deferred_.pop_front();
    return true;
  }
  if (XPending(connection_) <= 0) return false;
  XNextEvent(connection_, &event);
  return true;
}

bool EditorDisplay::Server::idle() {
  if (!isOpen()) return false;
  XEvent event;
  while (!gone_ && nextEvent(event)) handle(event);
  if (gone_) return false;
  // Reading the events flushed every request made so far; an idle that paints and presents
  // nothing sends nothing, and so does not write to the connection again.
  unsigned long flushedUpTo = NextRequest(connection_);
  paintAll();
  presentChanges();
  if (NextRequest(connection_) != flushedUpTo) XFlush(connection_);
  return true;
}

void EditorDisplay::Server::handle(XEvent& event) {
  switch (event.type) {
    case Expose:
      if (!gone_) {
        present({event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                 event.xexpose.y + event.xexpose.height});
      }
      break;
    case ButtonPress:
      handleButtonPress(event.xbutton);
      break;
    case ButtonRelease:
      pointerTo({event.xbutton.x, event.xbutton.y}, flagsOf(event.xbutton.state) & ~buttonFlag(event.xbutton.button));
      break;
    case MotionNotify:
      pointerTo({event.xmotion.x, event.xmotion.y}, flagsOf(event.xmotion.state));
      break;
    case KeyPress:
      handleKey(event.xkey);
      break;
    case FocusOut:
      if (keyboardFocusLeft(event.xfocus)) moveKeyboardFocusAway();
      break;
    case DestroyNotify:
      if (event.xdestroywindow.window == window_ || event.xdestroywindow.window == parent_) windowGone();
      break;
    case ClientMessage:
      if (topLevel_ && static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow_ && !gone_) {
        XDestroyWindow(connection_, window_);
        windowGone();
      }
      break;
    default:
      break;
  }
}

// A press that took the pointer also hears where it is at once, as a drag's first step: a click
// that holds still still moves a slider's handle to it.
void EditorDisplay::Server::handleButtonPress(const XButtonEvent& event) {
  Point where{event.x, event.y};
  int32_t state = flagsOf(event.state);
  if (event.button == wheelAway || event.button == wheelToward) {
    wheelAt(where, event.button == wheelAway ? 1.0f : -1.0f, state);
    return;
  }
  int32_t flag = buttonFlag(event.button);
  if (flag == 0) return;
  pressAt(where, state | flag);
  if (pointerHolder() != nullptr) pointerTo(where, state | flag);
}

// The press's implicit grab already keeps the pointer's events coming while a button is down; the
// explicit grab also keeps them when the press came before the window was ours to hear.
void EditorDisplay::Server::capturePointer(platform::NativeWindow window) {
  headless::Screen::capturePointer(window);
  if (gone_) return;
  ErrorTrap trap(connection_);
  XGrabPointer(connection_, window_, False, draggingEvents, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
}

void EditorDisplay::Server::releasePointer(platform::NativeWindow window) {
  headless::Screen::releasePointer(window);
  if (gone_) return;
  ErrorTrap trap(connection_);
  XUngrabPointer(connection_, CurrentTime);
}

// An edit control and a panel holding the keyboard take keys first. A top-level window's owner
// gets the spare keys nobody used; inside a host, every key the panel does not use goes back to the
// host's window, as if the panel were not there (the host's own shortcuts keep working). A key the
// host itself sent on is not sent back, so two windows never pass one key to and fro.
void EditorDisplay::Server::handleKey(XKeyEvent& event) {
  char typed[typedCapacity] = {};
  KeySym symbol = NoSymbol;
  int length = XLookupString(&event, typed, static_cast<int>(sizeof typed - 1), &symbol, nullptr);
  char text = length == 1 && typed[0] >= firstPrintable && typed[0] != deleteCharacter ? typed[0] : 0;
  platform::KeyEvent key{keyCodeOf(symbol), text, flagsOf(event.state)};
  bool panelTakesKeys = topLevel_ || editControl() != nullptr || keyboardHolder() != nullptr;
  if (panelTakesKeys && pressKey(key)) return;
  SpareKey spare;
  if (topLevel_) {
    if (spareKeyOf(symbol, spare)) spareKeys_.push_back(spare);
  } else if (!event.send_event) {
    forwardToHost(event);
  }
}

void EditorDisplay::Server::forwardToHost(XKeyEvent event) {
  if (gone_) return;
  ErrorTrap trap(connection_);
  event.window = parent_;
  event.subwindow = None;
  XEvent sent{};
  sent.xkey = event;
  XSendEvent(connection_, parent_, True, KeyPressMask, &sent);
  XFlush(connection_);
}

// The panel takes the focus while one of its controls has it and gives it back after, so a host
// whose window had it before finds it there again.
void EditorDisplay::Server::holdKeyboard(platform::NativeWindow window, bool hold) {
  headless::Screen::holdKeyboard(window, hold);
  if (gone_) return;
  ErrorTrap trap(connection_);
  if (hold) {
    takeFocus();
  } else if (editControl() == nullptr && keyboardHolder() == nullptr) {
    giveBackFocus();
  }
}

void EditorDisplay::Server::takeFocus() {
  if (!tookFocus_) XGetInputFocus(connection_, &focusBefore_, &revertBefore_);
  tookFocus_ = true;
  XSetInputFocus(connection_, window_, RevertToParent, CurrentTime);
}

// Taking the focus from the pointer's window also reports the focus leaving it, so what counts is
// where the focus is now.
bool EditorDisplay::Server::keyboardFocusLeft(const XFocusChangeEvent& event) {
  if (event.mode != NotifyNormal || event.detail == NotifyInferior) return false;
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(connection_, &focus, &revert);
  return focus != window_;
}

// The focus the panel took for typing goes back where it was, unless the host has moved it on: left
// to revert, it would land on an ancestor window and keys would stop reaching the host's other
// windows.
void EditorDisplay::Server::giveBackFocus() {
  if (!tookFocus_) return;
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(connection_, &focus, &revert);
  if (focus == window_ || focus == parent_ || focus == None || gone_) {
    XSetInputFocus(connection_, focusBefore_, revertBefore_, CurrentTime);
  }
  tookFocus_ = false;
}

// What the host's destruction of its window does: every frame hears its window is gone.
void EditorDisplay::Server::windowGone() {
  if (gone_) return;
  gone_ = true;
  destroyWindows();
}

void EditorDisplay::Server::setTitle(const char* title) {
  if (!isOpen() || gone_ || !topLevel_) return;
  ErrorTrap trap(connection_);
  XStoreName(connection_, window_, title);
  XFlush(connection_);
}

std::vector<SpareKey> EditorDisplay::Server::takeSpareKeys() {
  std::vector<SpareKey> keys;
  keys.swap(spareKeys_);
  return keys;
}

void EditorDisplay::Server::presentChanges() { present(takeChangedArea()); }

// The host may destroy its window at any moment, so drawing into ours can fail before the server's
// news of it arrives: such a failure stays inside this connection.
void EditorDisplay::Server::present(const Rect& area) {
  if (gone_ || presenter_ == nullptr || area.isEmpty()) return;
  ErrorTrap trap(connection_);
  presenter_->present(*this, area);
}

platform::NativeWindow EditorDisplay::Server::createChildWindow(platform::NativeWindow parent, const char* title,
                                                               int32_t width, int32_t height,
                                                               platform::WindowEvents* events) {
  return gone_ ? nullptr : headless::Screen::createChildWindow(parent, title, width, height, events);
}

// The arrow is the host's own pointer; the others are made once per display.
void EditorDisplay::Server::showCursor(platform::NativeCursor cursor) {
  static_assert(sizeof cursorShapes / sizeof cursorShapes[0] == systemCursorCount);
  headless::Screen::showCursor(cursor);
  if (gone_ || cursor == nullptr) return;
  Cursor shown = None;
  for (size_t i = 0; i < systemCursorCount; i++) {
    if (cursor != systemCursor(firstSystemCursor + static_cast<int32_t>(i))) continue;
    if (cursors_[i] == None) cursors_[i] = XCreateFontCursor(connection_, cursorShapes[i]);
    shown = cursors_[i];
  }
  ErrorTrap trap(connection_);
  if (shown == None) {
    XUndefineCursor(connection_, window_);
  } else {
    XDefineCursor(connection_, window_, shown);
  }
}

uint32_t EditorDisplay::Server::tickCount() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint32_t>(static_cast<int64_t>(now.tv_sec) * millisPerSecond + now.tv_nsec / nanosPerMilli);
}

// Keys reach a child window only while it has the keyboard focus, so an edit control takes it.
platform::NativeWindow EditorDisplay::Server::createEditControl(platform::NativeWindow parent, const Rect& area,
                                                               const char* text, platform::TextPlacement alignment,
                                                               const platform::FontDescription& font,
                                                               platform::EditControlEvents* events) {
  platform::NativeWindow edit = headless::Screen::createEditControl(parent, area, text, alignment, font, events);
  if (edit != nullptr && !gone_) {
    ErrorTrap trap(connection_);
    takeFocus();
  }
  return edit;
}

uint32_t EditorDisplay::Server::doubleClickMillis() { return commonDoubleClickMillis; }

int32_t EditorDisplay::Server::trackPopupMenu(platform::NativeMenu menu, Point screen, bool) {
  if (gone_ || menu == nullptr) return -1;
  presentChanges();
  ErrorTrap trap(connection_);
  return showPopupMenu({connection_, window_, deferred_, displayScale()}, *menu, screen);
}

}  // namespace x11
