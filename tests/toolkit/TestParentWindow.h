#pragma once
#include <memory>

#include "platform/Platform.h"

// The host's window that a test opens an editor frame in, on whichever backend the build has.
class TestParentWindow {
 public:
  TestParentWindow(int32_t width, int32_t height);
  ~TestParentWindow();
  TestParentWindow(const TestParentWindow&) = delete;
  TestParentWindow& operator=(const TestParentWindow&) = delete;

  platform::NativeWindow handle() const;

 private:
  struct Backend;
  std::unique_ptr<Backend> backend_;
};
