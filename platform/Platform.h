#pragma once
#include <cstdint>

#include "platform/DisplayScale.h"
#include "platform/Geometry.h"
#include "platform/KeyEvent.h"

// Everything the toolkit asks of a windowing and drawing system. Each backend folder (win32,
// headless) implements all of it; nothing else in the project talks to a windowing system.
// The model is GDI's: device contexts with selected objects, colours as native values
// (red + 256 green + 65536 blue), pixel rules as GDI draws them.
namespace platform {

struct ContextTag;
struct PenTag;
struct BrushTag;
struct FontTag;
struct BitmapTag;
struct WindowTag;
struct CursorTag;
using NativeContext = ContextTag*;
using NativePen = PenTag*;
using NativeBrush = BrushTag*;
using NativeFont = FontTag*;
using NativeBitmap = BitmapTag*;
using NativeWindow = WindowTag*;
using NativeCursor = CursorTag*;

// Device contexts. A null `compatibleWith` means the screen.
NativeContext windowContext(NativeWindow window);
void releaseWindowContext(NativeWindow window, NativeContext context);
NativeContext createMemoryContext(NativeContext compatibleWith);
void deleteContext(NativeContext context);

// Selecting an object returns the one of the same kind it replaces.
NativePen currentPen(NativeContext context);
NativeBrush currentBrush(NativeContext context);
NativeFont currentFont(NativeContext context);
NativePen select(NativeContext context, NativePen pen);
NativeBrush select(NativeContext context, NativeBrush brush);
NativeFont select(NativeContext context, NativeFont font);
NativeBitmap select(NativeContext context, NativeBitmap bitmap);

enum NativePenStyle : int32_t { NativePenSolid = 0, NativePenDotted = 2 };

struct FontDescription {
  int32_t height;  // negative: character height in pixels, as GDI takes it
  int32_t weight;  // 400 normal, 700 bold
  bool italic;
  bool underline;
  uint8_t pitchAndFamily;
  const char* faceName;
};

// The stock pen that draws nothing; never deleted.
NativePen nullPen();
NativePen createPen(int32_t nativeStyle, int32_t width, uint32_t color);
// None when the system cannot make it.
NativeBrush createSolidBrush(uint32_t color);
NativeFont createFont(const FontDescription& description);
NativeBitmap createCompatibleBitmap(NativeContext context, int32_t width, int32_t height);
NativeBitmap createMaskBitmap(int32_t width, int32_t height);
// The module's bitmap resource named by the low 16 bits of `id`; none when there is no such resource.
NativeBitmap loadResourceBitmap(int32_t id);
bool bitmapSize(NativeBitmap bitmap, int32_t& width, int32_t& height);
void deleteObject(NativePen pen);
void deleteObject(NativeBrush brush);
void deleteObject(NativeFont font);
void deleteObject(NativeBitmap bitmap);

void setTransparentBackground(NativeContext context, bool transparent);
// Returns the previous background colour.
uint32_t setBackgroundColor(NativeContext context, uint32_t color);
void setTextColor(NativeContext context, uint32_t color);

void moveTo(NativeContext context, Point p);
// Draws with the selected pen, leaving the end point unpainted.
void lineTo(NativeContext context, Point p);
// Fills left..right-1 by top..bottom-1.
void fillRect(NativeContext context, const Rect& r, NativeBrush brush);

enum TextPlacement : int32_t { TextPlaceLeft = 0, TextPlaceCenter = 1, TextPlaceRight = 2 };
// One line, vertically centred in r, clipped to it, ampersands literal.
void drawText(NativeContext context, const char* text, const Rect& r, TextPlacement placement);

// How a block copy combines source S and destination D. Copying a colour block into a one-bit
// bitmap gives 1 where the source equals its context's background colour; copying a one-bit block
// into colour gives the destination's text colour for 0 and its background colour for 1.
enum class RasterOp { Copy, InvertedCopy, And, Or };
void copyBlock(NativeContext dest, const Rect& destBlock, NativeContext source, Point sourceOrigin, RasterOp op);
// dest = source * alpha / 255 + dest * (255 - alpha) / 255, per channel.
void blendBlock(NativeContext dest, const Rect& destBlock, NativeContext source, Point sourceOrigin, uint8_t alpha);

// The frame's child window reports what happens to it through these.
class WindowEvents {
 public:
  virtual void paintRequested(NativeContext context, const Rect& area) = 0;
  // Every pointer event carries the state of the buttons and keys at that event, as InputFlag bits;
  // a press's state has the pressed button.
  virtual void buttonPressed(Point where, int32_t state) = 0;
  // While the window holds the pointer (capturePointer): where it went, wherever that is.
  virtual void pointerMoved(Point where, int32_t state) = 0;
  // A button went up while the window holds the pointer; `state` no longer has it.
  virtual void buttonReleased(Point where, int32_t state) = 0;
  // The wheel turned over the window by `distance` notches, positive away from the user; true when
  // a view used the turn.
  virtual bool wheelTurned(Point where, float distance, int32_t state) = 0;
  // Something else took the pointer away from the window before the release.
  virtual void pointerCaptureLost() = 0;
  // A key went down while the keys reach the window; true when a view used it, so that the window
  // system can hand a key nobody used on to the window's owner.
  virtual bool keyPressed(const KeyEvent& key) = 0;
  virtual void windowDestroyed() = 0;
  // A popup menu item drawn by its owner asks for its size (width in x, height in y), then to be
  // drawn; false leaves it to the system. State: 1 checked, 2 disabled, 4 selected.
  virtual bool measureMenuItem(intptr_t itemData, Point& size) = 0;
  virtual bool drawMenuItem(intptr_t itemData, int32_t itemIndex, int32_t state, NativeContext context,
                            const Rect& itemRect) = 0;

 protected:
  ~WindowEvents() = default;
};

// A visible child window at (0, 0) of `parent`; its events go to `events` until destroyFrameWindow.
NativeWindow createFrameWindow(NativeWindow parent, int32_t width, int32_t height, WindowEvents* events);
void destroyFrameWindow(NativeWindow window);
Rect windowScreenRect(NativeWindow window);
// The window hears every move of the pointer and the release of its buttons, also outside it,
// until releasePointer or until something else takes the pointer (pointerCaptureLost).
void capturePointer(NativeWindow window);
// Harmless when the window does not hold the pointer.
void releasePointer(NativeWindow window);
// While held, the keyboard's keys go to the window rather than to the host around it; letting go
// gives them back. A system whose hosts keep the keyboard to themselves may ignore it.
void holdKeyboard(NativeWindow window, bool hold);

// ---- Drag and drop into a frame window ----
// A window that takes drops hands each one to these, with the items described in
// platform/DropKinds.h, where the pointer let go (window pixels) and the buttons and keys held then
// (InputFlag bits); the answer says whether a view took the drop.
class DropEvents {
 public:
  virtual bool dropItems(void** items, int32_t count, int32_t kind, Point where, int32_t state) = 0;

 protected:
  ~DropEvents() = default;
};

// Lets other programs drag text and files onto `window` and drop them there; false when the
// windowing system refuses.
bool registerDropTarget(NativeWindow window, DropEvents* events);
// Drops no longer reach the events given at registration; harmless for a window that takes none.
void revokeDropTarget(NativeWindow window);
// ---- end of drag and drop ----

// The services below belong to the windowing system that shows `window` (any window of the editor,
// or the host's parent window); a backend with one system for the whole process may ignore it.

// How many device pixels a logical pixel of an editor in `window` covers: on Windows the DPI of the
// window's screen, on the headless display its own scale; the normal scale where the system tells
// none. Every other call of this interface works in device pixels.
DisplayScale displayScaleOf(NativeWindow window);

// In screen pixels.
Point cursorPosition(NativeWindow window);
NativeCursor currentCursor(NativeWindow window);
// The system pointer of a frame pointer kind 1 to 6.
NativeCursor systemCursor(NativeWindow window, int32_t kind);
void showCursor(NativeWindow window, NativeCursor cursor);

// The pointer relative to the top-left corner of `window`, the one place that turns screen pixels
// into window pixels.
Point pointerInWindow(NativeWindow window);

uint32_t tickCount(NativeWindow window);
void initializeOle(NativeWindow window);
void uninitializeOle(NativeWindow window);

}  // namespace platform

// Native text editing and popup menus, for the text field and the popup menu.
namespace platform {

// What an edit control tells the view that opened it.
class EditControlEvents {
 public:
  // Enter was pressed or the control lost the keyboard focus; the control still exists.
  virtual void editingEnds() = 0;
  // The control's colours, as native values.
  virtual uint32_t editInkColor() = 0;
  virtual uint32_t editPaperColor() = 0;
  // The brush made for the control's background; the receiver deletes the one it held before, and
  // this one when editing ends.
  virtual void takeEditBrush(NativeBrush brush) = 0;

 protected:
  ~EditControlEvents() = default;
};

// A visible single-line control in `parent` covering `area` (window pixels, right and bottom
// exclusive), showing `text` in `font` with `alignment`, all of it selected and the keyboard focus
// on it. Its colour requests and its end go to `events` until it is destroyed.
NativeWindow createEditControl(NativeWindow parent, const Rect& area, const char* text, TextPlacement alignment,
                               NativeFont font, EditControlEvents* events);
// At most capacity - 1 characters and a terminator.
void readEditControlText(NativeWindow edit, char* text, int32_t capacity);
void destroyEditControl(NativeWindow edit);
// The longest interval between the two clicks of a double click, in milliseconds.
uint32_t doubleClickMillis(NativeWindow window);

struct MenuTag;
using NativeMenu = MenuTag*;

enum MenuItemFlag : uint32_t {
  MenuItemGrayed = 0x1,
  MenuItemDisabled = 0x2,
  MenuItemChecked = 0x8,
  MenuItemPopup = 0x10,
  MenuItemColumnBreak = 0x20,
  MenuItemOwnerDraw = 0x100,
  MenuItemSeparator = 0x800,
};

NativeMenu createPopupMenu();
// An item with `text` and `command`; with MenuItemPopup it opens `submenu` instead. Submenus are
// destroyed on their own, before the menus that show them.
bool appendMenuItem(NativeMenu menu, uint32_t flags, int32_t command, const char* text, NativeMenu submenu);
void destroyMenu(NativeMenu menu);
// Shows the menu modally with its top-left corner at a screen point, tracking the right or the left
// button, owned by `owner`. The chosen item's command number, or -1 when nothing was chosen. The
// button messages that closed the menu are discarded, so the owner never sees them.
int32_t trackPopupMenu(NativeMenu menu, Point screen, bool rightButton, NativeWindow owner);

}  // namespace platform
