#pragma once
#include <cstdint>

#include "platform/DropKinds.h"
#include "platform/Geometry.h"
#include "platform/KeyEvent.h"

class Canvas;
class Frame;
class FrameOwner;
class ViewWatch;

// The base of every visual element: a rectangle in frame coordinates, a redraw flag, behaviour
// flags and a reference count. The virtual operations keep this order; derived classes append.
class View {
 public:
  explicit View(Rect bounds);
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  virtual void paint(Canvas* canvas);
  virtual void paintArea(Canvas* canvas, Rect area);
  virtual bool overlaps(Rect area);
  virtual void onMouseDown(Canvas* canvas, Point where);
  virtual void refresh(Canvas* canvas);
  virtual void receiveNotice(View* sender, const char* message);
  // Items and kinds as platform/DropKinds.h describes them; true when the view took the drop.
  virtual bool onDropItems(void** items, int32_t count, int32_t kind, Point where);
  virtual bool onWheelTurn(Canvas* canvas, Point where, float distance);
  virtual void focusLost(Canvas* canvas);
  virtual void focusGained(Canvas* canvas);
  virtual bool needsRedraw();
  virtual void markForRedraw(bool redraw);
  virtual void enableMouse(bool enabled);
  virtual bool isMouseEnabled();
  virtual bool containsPoint(Point p);
  virtual void setTransparent(bool on);
  virtual bool isTransparent();
  virtual void setBounds(Rect r);
  virtual void setOwnerFrame(Frame* frame);
  virtual void setContainer(View* view);
  virtual FrameOwner* ownerEditor();
  virtual bool detachedFrom(View* container);
  virtual bool attachedTo(View* container);
  // Destroys the view when the count reaches 0; a count already at 0 or below is left alone.
  virtual void release();
  virtual void retain();
  virtual int32_t retainCount();
  // Only while the view holds the pointer (Frame::capturePointer): where it moved, in window
  // coordinates, with the buttons and keys as InputFlag bits; the release of the left button, which
  // ends the hold; or the hold ending any other way (another window took the pointer, the view was
  // detached, the frame went).
  virtual void onMouseMoved(Canvas* canvas, Point where, int32_t state);
  virtual void onMouseUp(Canvas* canvas, Point where, int32_t state);
  virtual void onMouseCaptureLost();
  // A key pressed while the view has the keyboard focus (Frame::setKeyFocus); true when it used it.
  virtual bool onKeyDown(Canvas* canvas, const platform::KeyEvent& key);

  int32_t refCount = 1;
  Rect bounds;
  Frame* ownerFrame = nullptr;
  View* container = nullptr;
  bool dirty = false;
  bool mouseEnabled = true;
  bool transparent = false;

 private:
  friend class ViewWatch;
  // The watches on this view, newest first (toolkit/ViewWatch.h).
  ViewWatch* watches_ = nullptr;
};
