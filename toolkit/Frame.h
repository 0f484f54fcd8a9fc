#pragma once
#include <cstdint>
#include <vector>

#include "platform/Platform.h"
#include "toolkit/FrameOwner.h"
#include "toolkit/FrameWindow.h"
#include "toolkit/View.h"

class Bitmap;
class MenuItemPainter;

enum PointerKind : int32_t {
  PointerDefault = 0,
  PointerBusy = 1,
  PointerResizeWE = 2,
  PointerResizeNS = 3,
  PointerMove = 4,
  PointerResizeNESW = 5,
  PointerResizeNWSE = 6,
};

// The root of the editor's interface: a view covering the editor that owns the native child
// window, the background bitmap and a flat list of views drawn in order over it. It dispatches
// presses, wheel turns and drops, routes the pointer to the view holding it during a drag, keeps the
// modal and focus views, refreshes dirty views on idle and gives views the editor's services.
// Views live in logical pixels; the frame's window has as many device pixels as the parent's
// system shows a logical pixel with, fixed when the frame is made.
class Frame : public View {
 public:
  Frame(Rect bounds, platform::NativeWindow parent, FrameOwner* editor);
  ~Frame() override;

  void paint(Canvas* canvas) override;
  void paintArea(Canvas* canvas, Rect area) override;
  void onMouseDown(Canvas* canvas, Point where) override;
  // To the view holding the pointer, if any; the release of the left button ends the hold.
  void onMouseMoved(Canvas* canvas, Point where, int32_t state) override;
  void onMouseUp(Canvas* canvas, Point where, int32_t state) override;
  void onMouseCaptureLost() override;
  void refresh(Canvas* canvas) override;
  bool onDropItems(void** items, int32_t count, int32_t kind, Point where) override;
  // The host's wheel: the point passed in is ignored, the view under the pointer gets the pointer's
  // own position.
  bool onWheelTurn(Canvas* canvas, Point where, float distance) override;
  // A wheel turn at `where` (logical pixels of the window) to the view under it, on `canvas` or, without one, on a
  // canvas of the frame's window.
  bool turnWheelAt(Canvas* canvas, Point where, float distance);
  FrameOwner* ownerEditor() override;

  // Takes over the creator's reference; false, and nothing changed, when the list cannot grow.
  virtual bool appendView(View* view);
  virtual bool detachView(View* view, bool andRelease);
  virtual bool detachAllViews(bool andRelease);
  virtual bool holdsView(View* view);
  virtual int32_t viewCount();
  virtual View* viewAt(int32_t index);

  bool createChildWindow(platform::NativeWindow parent);
  bool setDropEnabled(bool enabled);
  // Paints `view` at once, or the whole frame when it is none or not in the list.
  void repaint(View* view);
  bool anyRedrawPending();
  void idleRefresh();
  uint32_t tickCount();
  int32_t knobModeSetting();
  void setBackgroundBitmap(Bitmap* bitmap);
  // From a press the view is handling until the left button goes up, `view` hears every move and the
  // release, wherever the pointer goes. A view that takes no hold during its press gets nothing more.
  void capturePointer(View* view);
  View* pointerHolder() { return pointerHolder_; }
  // 1 when done; 0 when another modal view is already set.
  int32_t assignModalView(View* view);
  View* modalView() { return modalView_; }
  View* focusView() { return focusView_; }
  // focusView names the new view already while the previous one hears focusLost.
  void moveFocusTo(View* view);

  // The keyboard focus, apart from focusView (which a view holds while it edits or shows a menu):
  // the view the keys go to, drawn with a ring once the keyboard is used. Tab and Shift+Tab go through the views of the focus
  // order that are in the frame and take the mouse, round and round; a press focuses the view it
  // hits if it is in the order and otherwise leaves no focus. While a view has the focus the window
  // holds the keyboard; without one, keys go to the host.
  void setFocusOrder(std::vector<View*> order);
  // A view that takes the place of the focused one in a new order gets the focus.
  void setKeyFocus(View* view);
  View* keyFocus() const { return keyFocus_; }
  // A key for the focused view; Tab moves the focus and Escape lets go of it. True when used.
  bool pressKey(const platform::KeyEvent& key);
  // The host's edit gestures, counted here: an end reaches the host only for an edit this frame
  // began and has not ended, and the frame's destruction ends every edit still open, so the host's
  // gestures balance however a view's drag was cut short.
  void beginParameterEdit(int32_t index);
  void endParameterEdit(int32_t index);
  // The topmost view whose bounds hold `where`, or none.
  View* viewAt(Point where);
  bool mousePosition(Point& out);
  void setPointer(int32_t kind);

  FrameOwner* editor;
  platform::NativeWindow parentWindow;
  const platform::DisplayScale displayScale;
  Bitmap* background = nullptr;
  int32_t viewCapacity = 0;
  View** views = nullptr;
  bool firstPaintPending = true;
  bool windowAlive = true;
  bool dropEnabled = false;
  platform::NativeWindow window = nullptr;
  platform::NativeCursor defaultPointer = nullptr;
  // The buttons and keys of the last pointer event the window heard, as InputFlag bits: what the
  // frame's canvases answer for the pointer's state.
  int32_t pointerState = 0;
  // The painter of the popup menu that is open, for items it draws itself; none otherwise.
  MenuItemPainter* menuItemPainter = nullptr;

 private:
  bool loseFocus();
  // The holder hears onMouseCaptureLost; nothing without one.
  void endPointerHold();
  void endOpenEdits();
  // Detaches a view from the frame: it hears detachedFrom and no longer names the frame as its own.
  void letGo(View* view, bool andRelease);
  View* topmostEnabledViewAt(Point where);
  bool focusable(View* view);
  View* nextInFocusOrder(bool backwards);
  // The ring around a view, in the device pixels of the frame's window.
  Rect focusRingRect(View* view) const;
  void paintFocusRing(Canvas* canvas);
  // Paints the frame under the ring of `view`, and the ring of the focused view over it.
  void repaintRingArea(View* view);
  void showFocusRing();

  int32_t viewCount_ = 0;
  View* modalView_ = nullptr;
  View* focusView_ = nullptr;
  View* pointerHolder_ = nullptr;
  View* keyFocus_ = nullptr;
  bool ringShown_ = false;
  std::vector<View*> focusOrder_;
  // The parameters of the edits begun and not yet ended, one entry per begin.
  std::vector<int32_t> openEdits_;
  FrameWindow windowEvents_{this};
};
