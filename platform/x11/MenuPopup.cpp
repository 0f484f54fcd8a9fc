/*
 * Draws and runs a popup menu on an X server without any window toolkit. MenuLayout places the
 * items in columns, MenuPicture draws them with the headless rasterizer onto an off-screen Screen,
 * and a Presenter copies those pixels into an override-redirect PopupWindow. MenuTracking then
 * reads the connection's events itself: it handles those of the popup and appends every other
 * event to the session's deferred queue, for the editor to handle later. showPopupMenu builds
 * these in that order, since the window's size comes from the layout, and returns the chosen
 * command or -1.
 */
#include "platform/x11/MenuPopup.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/Fonts.h"
#include "platform/headless/Screen.h"
#include "platform/x11/ErrorTrap.h"
#include "platform/x11/Presenter.h"

namespace x11 {

namespace {

// The weight passed to createFont for the regular, non-bold face.
constexpr int32_t normalWeight = 400;

// The menu's measures in the pixels of the scale it is drawn at, so that its text and marks are as
// large to the eye as the panel's.
struct MenuMetrics {
  // Every measure is given at normal scale and converted with devicePixels or devicePoint, so the
  // whole menu grows with the scale as the panel does.
  explicit MenuMetrics(platform::DisplayScale scale)
      : itemHeight(platform::devicePixels(18, scale)),
        separatorHeight(platform::devicePixels(8, scale)),
        checkColumn(platform::devicePixels(20, scale)),
        textMargin(platform::devicePixels(12, scale)),
        border(platform::devicePixels(1, scale)),
        fontHeight(platform::devicePixels(fontTableEntry(FontRegular).defaultHeight, scale)),
        tickStart(platform::devicePoint({6, -1}, scale)),
        tickBottom(platform::devicePoint({9, 2}, scale)),
        tickEnd(platform::devicePoint({15, -4}, scale)),
        tickThickness(platform::devicePixels(2, scale)) {}

  int32_t itemHeight;
  int32_t separatorHeight;
  int32_t checkColumn;  // room for the check mark left of the text
  // The room right of the text; half of it is also the inset of separator lines.
  int32_t textMargin;
  // The frame around the whole popup, and the offset of each column's first row and of the first
  // column.
  int32_t border;
  // The text height the menu font is made with: the regular font's default height, scaled.
  int32_t fontHeight;
  // A tick drawn in the check column: two strokes, placed from the item's left edge and its
  // vertical middle.
  Point tickStart;
  // The tick's lowest point, where the two strokes meet.
  Point tickBottom;
  // Where the rising stroke ends, above the middle.
  Point tickEnd;
  // The number of one-pixel rows stacked to thicken each stroke.
  int32_t tickThickness;
};
// Native colour values (red + 256 green + 65536 blue).
constexpr uint32_t paperColor = 0xF0F0F0;
constexpr uint32_t inkColor = 0x000000;
constexpr uint32_t grayedColor = 0x808080;
constexpr uint32_t highlightColor = 0xFF9933;
// The text colour on the highlighted row, whatever the item.
constexpr uint32_t highlightInkColor = 0xFFFFFF;
// Used for the outer frame, the column dividers and the separators.
constexpr uint32_t lineColor = 0xA0A0A0;
// Exposure to repaint; buttons and motion to track the pointer; keys to navigate; structure so the
// constructor can wait for MapNotify.
constexpr long popupEvents = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                             StructureNotifyMask;
// The index meaning that no item is under the pointer or highlighted.
constexpr int noItem = -1;

// An item with its cell. It points into the MenuTag, which must outlive the layout and the
// tracking.
struct PlacedItem {
  const platform::MenuItemTag* item;
  Rect rect;  // in the popup
  // The zero-based column the item fell into.
  int32_t column;
};

bool isSeparator(const platform::MenuItemTag& item) { return (item.flags & platform::MenuItemSeparator) != 0; }

// Only items that are neither separators nor grayed, disabled or submenu openers can be reached by
// the arrow keys or returned.
bool choosable(const platform::MenuItemTag& item) {
  return !isSeparator(item) &&
         (item.flags & (platform::MenuItemGrayed | platform::MenuItemDisabled | platform::MenuItemPopup)) == 0;
}

// The items in their columns: a column break starts a new column at the top.
class MenuLayout {
 public:
  // Works in two passes. The first walks the items top to bottom, starting a new column at the
  // first item and at each column break, and keeps each column's widest item and the tallest
  // column. The second sets every item's left and right to its column's span. Example with a
  // border of 1: columns 50 and 70 wide get lefts 1 and 51, and the popup is 1+50+70+1 = 122 wide.
  MenuLayout(const platform::MenuTag& menu, platform::NativeContext measuring, const MenuMetrics& metrics) {
    const int32_t border = metrics.border;
    std::vector<int32_t> widths;
    int32_t column = -1;
    int32_t y = border;
    for (const platform::MenuItemTag& item : menu.items) {
      // column < 0 holds only for the first item, so a break flag on it does not make an empty
      // column.
      if (column < 0 || (item.flags & platform::MenuItemColumnBreak)) {
        column++;
        widths.push_back(0);
        y = border;
      }
      int32_t height = isSeparator(item) ? metrics.separatorHeight : metrics.itemHeight;
      // Separators add no width. Any other item needs its check column, its text width and the
      // margin.
      int32_t width = isSeparator(item) ? 0
                                        : metrics.checkColumn + platform::textWidth(measuring, item.text.c_str()) +
                                              metrics.textMargin;
      widths.back() = std::max(widths.back(), width);
      items.push_back({&item, {0, y, 0, y + height}, column});
      y += height;
      // The popup is as tall as its tallest column plus the bottom border.
      size.y = std::max(size.y, y + border);
    }
    std::vector<int32_t> lefts;
    int32_t x = border;
    for (int32_t width : widths) {
      lefts.push_back(x);
      x += width;
    }
    size.x = x + border;
    for (PlacedItem& placed : items) {
      placed.rect.left = lefts[static_cast<size_t>(placed.column)];
      placed.rect.right = placed.rect.left + widths[static_cast<size_t>(placed.column)];
    }
  }

  // Rectangles are half-open, so a point on an item's bottom edge belongs to the next item. Points
  // on the border, or below a short column, give noItem. Separators and grayed items are returned
  // too; choose() filters them out.
  int itemAt(Point p) const {
    for (size_t i = 0; i < items.size(); i++) {
      const Rect& r = items[i].rect;
      if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return static_cast<int>(i);
    }
    return noItem;
  }

  // The next item that can be chosen after `from` in `step` direction (1 or -1), wrapping around;
  // from nothing, the first or the last. `from` when there is none.
  int nextChoosable(int from, int step) const {
    int count = static_cast<int>(items.size());
    // Starting one before the first item (or one past the last) makes the first step land on index
    // 0 (or count-1).
    int at = from >= 0 ? from : (step > 0 ? -1 : count);
    // At most count tries, so a menu with nothing choosable returns `from` instead of looping
    // forever.
    for (int i = 0; i < count; i++) {
      // Adding count keeps the sum non-negative when step is -1. Example: 5 items, at 0, stepping
      // -1 gives (0-1+5)%5 = 4, the last item.
      at = (at + step + count) % count;
      if (choosable(*items[static_cast<size_t>(at)].item)) return at;
    }
    return from;
  }

  // The choosable item of the neighbouring column nearest in height; `from` when there is none.
  int besideColumn(int from, int step) const {
    // With nothing highlighted, Left and Right both go to the first choosable item.
    if (from < 0) return nextChoosable(from, 1);
    const PlacedItem& current = items[static_cast<size_t>(from)];
    int best = from;
    int32_t bestDistance = 0;
    for (size_t i = 0; i < items.size(); i++) {
      if (items[i].column != current.column + step || !choosable(*items[i].item)) continue;
      int32_t distance = std::abs(items[i].rect.top - current.rect.top);
      // While best == from, no candidate has been found, so the first one is taken whatever its
      // distance. On ties the earlier, higher item stays, because the comparison is strict.
      if (best == from || distance < bestDistance) {
        best = static_cast<int>(i);
        bestDistance = distance;
      }
    }
    return best;
  }

  std::vector<PlacedItem> items;
  Point size{0, 0};
};

// A screen only drawn on: no window of it runs, so it has no clock and opens no menus.
class PictureScreen final : public headless::Screen {
 public:
  using headless::Screen::Screen;
  uint32_t tickCount() override { return 0; }
  uint32_t doubleClickMillis() override { return 0; }
  int32_t trackPopupMenu(platform::NativeMenu, Point, bool) override { return -1; }
};

// The menu's picture, drawn by the rasterizer onto a screen the size of the popup.
class MenuPicture {
 public:
  // The member order matters. The metrics come before the font. The 1x1 measure screen and the
  // font come before the layout, which measures text through a context on measure_. The layout
  // comes before surface_, which takes its size from it. The max with 1 keeps the surface at least
  // one pixel each way.
  MenuPicture(const platform::MenuTag& menu, platform::DisplayScale scale)
      : metrics_(scale),
        font_(metrics_.fontHeight),
        measure_(1, 1),
        layout_(menu, Context(measure_, font_).get(), metrics_),
        surface_(std::max(layout_.size.x, 1), std::max(layout_.size.y, 1)) {}

  const MenuLayout& layout() const { return layout_; }
  const headless::Screen& surface() const { return surface_; }

  // Repaints the whole surface each time: frame colour over everything, paper inside the border,
  // then every item. highlighted is an item index or noItem.
  void draw(int highlighted) {
    Context context(surface_, font_);
    platform::NativeContext dc = context.get();
    const int32_t border = metrics_.border;
    fill(dc, {0, 0, layout_.size.x, layout_.size.y}, lineColor);
    fill(dc, {border, border, layout_.size.x - border, layout_.size.y - border}, paperColor);
    for (size_t i = 0; i < layout_.items.size(); i++) drawItem(dc, layout_.items[i], static_cast<int>(i) == highlighted);
  }

 private:
  // A window context of a display with the menu's font selected, for as long as it lives.
  class Context {
   public:
    Context(headless::Screen& display, platform::NativeFont font)
        : window_(display.window()), context_(platform::windowContext(window_)), previous_(platform::select(context_, font)) {
      // Text is drawn without filling its background, so the paper or the highlight fill shows
      // behind it.
      platform::setTransparentBackground(context_, true);
    }
    // Puts the previous font back before releasing the context, the reverse of the order in which
    // they were taken.
    ~Context() {
      platform::select(context_, previous_);
      platform::releaseWindowContext(window_, context_);
    }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    platform::NativeContext get() const { return context_; }

   private:
    platform::NativeWindow window_;
    platform::NativeContext context_;
    platform::NativeFont previous_;
  };

  // The panel's regular text face, as a system menu would use the desktop's.
  struct FontHolder {
    // entry is declared before font, so it is already bound when font's initializer reads it.
    explicit FontHolder(int32_t height)
        : font(platform::createFont({-height, normalWeight, false, false, entry.pitchAndFamily, entry.face})) {}
    ~FontHolder() { platform::deleteObject(font); }
    FontHolder(const FontHolder&) = delete;
    FontHolder& operator=(const FontHolder&) = delete;
    const FontTableEntry& entry = fontTableEntry(FontRegular);
    platform::NativeFont font;
    operator platform::NativeFont() const { return font; }
  };

  // Makes a brush and deletes it on every fill; nothing is kept between calls.
  static void fill(platform::NativeContext dc, const Rect& r, uint32_t color) {
    platform::NativeBrush brush = platform::createSolidBrush(color);
    platform::fillRect(dc, r, brush);
    platform::deleteObject(brush);
  }

  static void line(platform::NativeContext dc, Point from, Point to, uint32_t color) {
    // One device pixel wide: the ticks and borders are as many lines side by side as the scale needs.
    platform::NativePen pen = platform::createPen(platform::NativePenSolid, 1, color);
    platform::NativePen previous = platform::select(dc, pen);
    platform::moveTo(dc, from);
    platform::lineTo(dc, to);
    platform::select(dc, previous);
    platform::deleteObject(pen);
  }

  // Down to the right, then up to the right.
  void checkMark(platform::NativeContext dc, const Rect& r, uint32_t color) const {
    // Points are offsets from the item's left edge and vertical middle. Each further row shifts
    // both strokes one pixel down. Example: a row from 10 to 28 has its middle at 19, so a
    // tickStart of {6,-1} puts row 0 at left+6, 18 and row 1 at left+6, 19.
    int32_t middle = (r.top + r.bottom) / 2;
    auto at = [&](Point p, int32_t row) { return Point{r.left + p.x, middle + p.y + row}; };
    for (int32_t row = 0; row < metrics_.tickThickness; row++) {
      line(dc, at(metrics_.tickStart, row), at(metrics_.tickBottom, row), color);
      line(dc, at(metrics_.tickBottom, row), at(metrics_.tickEnd, row), color);
    }
  }

  void drawItem(platform::NativeContext dc, const PlacedItem& placed, bool highlighted) {
    const platform::MenuItemTag& item = *placed.item;
    const Rect& r = placed.rect;
    const int32_t border = metrics_.border;
    // Only the first item of a later column, whose top is at the border, draws that column's
    // divider: once per column, down the popup's full height at the column's left edge.
    if (placed.column > 0 && r.top == border) line(dc, {r.left, border}, {r.left, layout_.size.y - border}, lineColor);
    if (isSeparator(item)) {
      int32_t middle = (r.top + r.bottom) / 2;
      // The line stops half a text margin short of each side of its column.
      int32_t inset = metrics_.textMargin / 2;
      line(dc, {r.left + inset, middle}, {r.right - inset, middle}, lineColor);
      return;
    }
    // The grey ink matches choosable(). A highlighted row takes the highlight ink instead, because
    // the pointer can rest on any item, not only on choosable ones.
    uint32_t ink = choosable(item) ? inkColor : grayedColor;
    if (highlighted) {
      fill(dc, r, highlightColor);
      ink = highlightInkColor;
    }
    if (item.flags & platform::MenuItemChecked) checkMark(dc, r, ink);
    platform::setTextColor(dc, ink);
    // Submenu items get a trailing marker, since they cannot be opened here.
    std::string text = (item.flags & platform::MenuItemPopup) ? item.text + " >" : item.text;
    // Text always starts after the check column, checked or not, so all texts of a column line up.
    platform::drawText(dc, text.c_str(), {r.left + metrics_.checkColumn, r.top, r.right, r.bottom},
                       platform::TextPlaceLeft);
  }

  MenuMetrics metrics_;
  FontHolder font_;
  PictureScreen measure_;
  MenuLayout layout_;
  PictureScreen surface_;
};

// The popup window, mapped over everything, with the pointer and the keyboard grabbed while it
// lives; the grabs and the window go whatever way the menu ends.
class PopupWindow {
 public:
  // override_redirect keeps the window manager from placing or decorating the window. With no
  // background pixmap the server does not clear exposed areas; the Presenter repaints them
  // instead.
  PopupWindow(::Display* connection, Point onRoot, Point size) : connection_(connection) {
    int screen = DefaultScreen(connection);
    XSetWindowAttributes set{};
    set.override_redirect = True;
    set.background_pixmap = None;
    set.event_mask = popupEvents;
    window_ = XCreateWindow(connection, RootWindow(connection, screen), onRoot.x, onRoot.y,
                            static_cast<unsigned>(size.x), static_cast<unsigned>(size.y), 0, DefaultDepth(connection, screen),
                            InputOutput, DefaultVisual(connection, screen), CWOverrideRedirect | CWBackPixmap | CWEventMask,
                            &set);
    XMapRaised(connection, window_);
    XEvent shown;
    // Waits for MapNotify before grabbing, because a grab on a window that is not yet viewable
    // fails.
    XWindowEvent(connection, window_, StructureNotifyMask, &shown);
    while (shown.type != MapNotify) XWindowEvent(connection, window_, StructureNotifyMask, &shown);
    // owner_events is False, so every pointer event is reported in popup coordinates even when the
    // pointer is outside. That is how a press outside is recognised by its coordinates.
    grabbed_ = XGrabPointer(connection, window_, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                            GrabModeAsync, GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
    // A failed keyboard grab is tolerated; showPopupMenu requires only the pointer grab.
    keyboard_ = XGrabKeyboard(connection, window_, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
  }

  ~PopupWindow() {
    // The trap catches errors of these requests, so they do not reach the host's handler. Its
    // destructor syncs while it still lives.
    ErrorTrap trap(connection_);
    if (keyboard_) XUngrabKeyboard(connection_, CurrentTime);
    if (grabbed_) XUngrabPointer(connection_, CurrentTime);
    XDestroyWindow(connection_, window_);
  }
  PopupWindow(const PopupWindow&) = delete;
  PopupWindow& operator=(const PopupWindow&) = delete;

  Window id() const { return window_; }
  bool holdsPointer() const { return grabbed_; }

 private:
  ::Display* connection_;
  Window window_ = 0;
  bool grabbed_ = false;
  bool keyboard_ = false;
};

// Where the menu goes on the screen: at the point asked for, moved back onto the screen if needed.
Point placeOnRoot(::Display* connection, Window owner, Point inOwner, Point size) {
  int x = 0;
  int y = 0;
  Window child = 0;
  // Turns the point in the owner into root coordinates.
  XTranslateCoordinates(connection, owner, DefaultRootWindow(connection), inOwner.x, inOwner.y, &x, &y, &child);
  int screen = DefaultScreen(connection);
  // Clamped so the whole popup fits on the screen. On a 1920-wide screen, a 200-wide menu asked
  // for at x 1800 starts at 1720. A menu wider than the screen starts at 0.
  x = std::max(0, std::min(x, DisplayWidth(connection, screen) - size.x));
  y = std::max(0, std::min(y, DisplayHeight(connection, screen) - size.y));
  return {x, y};
}

// The user's part while the menu is open.
class MenuTracking {
 public:
  MenuTracking(const MenuSession& session, MenuPicture& picture, PopupWindow& popup, Presenter& presenter)
      : session_(session), picture_(picture), popup_(popup), presenter_(presenter) {}

  // Takes every event of the connection until the menu ends. Events of the popup are handled here.
  // All others are appended to deferred in arrival order, including the destruction of the owner,
  // which ends tracking.
  int32_t run() {
    redraw();
    XEvent event;
    while (!done_) {
      XNextEvent(session_.connection, &event);
      if (event.xany.window == popup_.id()) {
        handle(event);
      } else {
        // When the owner window is destroyed, the menu ends with chosen_ still -1.
        if (event.type == DestroyNotify && event.xdestroywindow.window == session_.owner) done_ = true;
        session_.deferred.push_back(event);
      }
    }
    return chosen_;
  }

 private:
  const MenuLayout& layout() const { return picture_.layout(); }

  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < layout().size.x && y < layout().size.y; }

  void handle(const XEvent& event) {
    switch (event.type) {
      case Expose:
        // Repaints only the exposed rectangle, from the surface as last drawn.
        presenter_.present(picture_.surface(), {event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                                                event.xexpose.y + event.xexpose.height});
        break;
      case MotionNotify:
        moved_ = true;
        // Moving over a gap or outside the popup gives noItem, which clears the highlight.
        highlight(layout().itemAt({event.xmotion.x, event.xmotion.y}));
        break;
      case ButtonPress:
        // Under the grab, coordinates are popup-relative, so any point outside the popup's size is
        // a press elsewhere on the screen.
        if (!inside(event.xbutton.x, event.xbutton.y)) close();
        pressedInside_ = true;
        break;
      case ButtonRelease:
        // A release chooses only after a press inside the popup or some motion. A release with
        // neither since the menu opened chooses nothing.
        if (pressedInside_ || moved_) choose(layout().itemAt({event.xbutton.x, event.xbutton.y}));
        break;
      case KeyPress:
        // Index 0 takes the key's unshifted keysym.
        key(XLookupKeysym(const_cast<XKeyEvent*>(&event.xkey), 0));
        break;
      default:
        break;
    }
  }

  void key(KeySym symbol) {
    switch (symbol) {
      case XK_Escape:
        close();
        break;
      case XK_Down:
      case XK_KP_Down:
        highlight(layout().nextChoosable(highlighted_, 1));
        break;
      case XK_Up:
      case XK_KP_Up:
        highlight(layout().nextChoosable(highlighted_, -1));
        break;
      case XK_Right:
      case XK_KP_Right:
        highlight(layout().besideColumn(highlighted_, 1));
        break;
      case XK_Left:
      case XK_KP_Left:
        highlight(layout().besideColumn(highlighted_, -1));
        break;
      case XK_Return:
      case XK_KP_Enter:
      case XK_space:
        // Enter or space with nothing highlighted chooses nothing, because choose() ignores
        // noItem.
        choose(highlighted_);
        break;
      default:
        break;
    }
  }

  void highlight(int item) {
    // Skips the repaint when the pointer moves within the same item.
    if (item == highlighted_) return;
    highlighted_ = item;
    redraw();
  }

  void choose(int item) {
    // Misses and items that cannot be chosen leave the menu open.
    if (item == noItem || !choosable(*layout().items[static_cast<size_t>(item)].item)) return;
    chosen_ = layout().items[static_cast<size_t>(item)].item->command;
    done_ = true;
  }

  void close() { done_ = true; }

  void redraw() {
    picture_.draw(highlighted_);
    // Presents the whole popup, then flushes, so the server shows the change without waiting for
    // the next request.
    presenter_.present(picture_.surface(), {0, 0, layout().size.x, layout().size.y});
    XFlush(session_.connection);
  }

  const MenuSession& session_;
  MenuPicture& picture_;
  PopupWindow& popup_;
  Presenter& presenter_;
  int highlighted_ = noItem;
  bool moved_ = false;
  bool pressedInside_ = false;
  bool done_ = false;
  // Stays -1 unless an item is chosen. That -1 is also what Escape, a press outside and the
  // owner's destruction return.
  int32_t chosen_ = -1;
};

}  // namespace

int32_t showPopupMenu(const MenuSession& session, const platform::MenuTag& menu, Point inOwner) {
  // An empty menu shows nothing and gives -1.
  if (menu.items.empty()) return -1;
  MenuPicture picture(menu, session.scale);
  Point size = picture.layout().size;
  ::Display* connection = session.connection;
  int screen = DefaultScreen(connection);
  std::string why;
  // The popup is made before the Presenter, which needs its window id. Any return from here
  // destroys the popup, and with it the grabs.
  PopupWindow popup(connection, placeOnRoot(connection, session.owner, inOwner, size), size);
  std::unique_ptr<Presenter> presenter = Presenter::create(connection, DefaultVisual(connection, screen),
                                                           DefaultDepth(connection, screen), popup.id(), size.x, size.y, why);
  // When the default visual cannot be presented to, or the pointer grab failed, the menu gives -1.
  // The destructors release the presenter, then any grabs and the window.
  if (presenter == nullptr || !popup.holdsPointer()) return -1;
  return MenuTracking(session, picture, popup, *presenter).run();
}

}  // namespace x11
