#pragma once
#include <memory>

#include "platform/Platform.h"

// The host's window that a test opens an editor frame in, on whichever backend the build has, of
// width x height device pixels. The native display shows editors at `scale`; on Windows the
// system's DPI decides.
class TestParentWindow {
 public:
  TestParentWindow(int32_t width, int32_t height, platform::DisplayScale scale = platform::DisplayScale::Normal);
  ~TestParentWindow();
  TestParentWindow(const TestParentWindow&) = delete;
  TestParentWindow& operator=(const TestParentWindow&) = delete;

  platform::NativeWindow handle() const;
  // Lets the windows on it paint what they are waiting to paint.
  void deliverPaints();
  // The colour shown at a point of its client area (red + 256 green + 65536 blue).
  uint32_t pixel(int32_t x, int32_t y) const;

 private:
  struct Backend;
  std::unique_ptr<Backend> backend_;
};
