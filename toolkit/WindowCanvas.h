#pragma once
#include <optional>

#include "toolkit/Canvas.h"

// A canvas on a window's own device context for one message or refresh; the canvas is deleted
// before the context goes back to the window. Without a window it has no context and draws nothing.
class WindowCanvas {
 public:
  WindowCanvas(Frame* frame, platform::NativeWindow window)
      : window_(window), context_(window ? platform::windowContext(window) : nullptr) {
    canvas_.emplace(frame, context_, window);
  }
  ~WindowCanvas() {
    canvas_.reset();
    if (context_) platform::releaseWindowContext(window_, context_);
  }
  WindowCanvas(const WindowCanvas&) = delete;
  WindowCanvas& operator=(const WindowCanvas&) = delete;

  Canvas* get() { return &*canvas_; }

 private:
  platform::NativeWindow window_;
  platform::NativeContext context_;
  std::optional<Canvas> canvas_;
};
