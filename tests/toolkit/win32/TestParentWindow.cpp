#include "TestParentWindow.h"

#include "platform/win32/HostWindow.h"

struct TestParentWindow::Backend {
  win32::HostWindow window;
};

TestParentWindow::TestParentWindow(int32_t width, int32_t height) : backend_(new Backend{{width, height}}) {}
TestParentWindow::~TestParentWindow() = default;
platform::NativeWindow TestParentWindow::handle() const { return backend_->window.window(); }
