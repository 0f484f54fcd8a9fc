#pragma once
#include "platform/Platform.h"

class Frame;

// Turns what happens to the frame's native window into frame calls: paints, button presses, the
// pointer during a drag, wheel turns, drops and the window's destruction. The only door through which window
// messages enter the toolkit, and so the one place where the window's device pixels become the
// views' logical ones.
class FrameWindow final : public platform::WindowEvents, public platform::DropEvents {
 public:
  explicit FrameWindow(Frame* frame) : frame_(frame) {}

  void paintRequested(platform::NativeContext context, const Rect& area) override;
  void buttonPressed(Point where, int32_t state) override;
  void pointerMoved(Point where, int32_t state) override;
  void buttonReleased(Point where, int32_t state) override;
  bool wheelTurned(Point where, float distance, int32_t state) override;
  void pointerCaptureLost() override;
  bool keyPressed(const platform::KeyEvent& key) override;
  void windowDestroyed() override;
  bool measureMenuItem(intptr_t itemData, Point& size) override;
  bool drawMenuItem(intptr_t itemData, int32_t itemIndex, int32_t state, platform::NativeContext context,
                    const Rect& itemRect) override;
  bool dropItems(void** items, int32_t count, int32_t kind, Point where, int32_t state) override;

 private:
  Point logical(Point device) const;

  Frame* frame_;
};
