#include "TestParentWindow.h"

#include "platform/win32/testing/HostWindow.h"
#include "platform/win32/testing/WindowDiagnostics.h"

struct TestParentWindow::Backend {
  win32::HostWindow window;
};

TestParentWindow::TestParentWindow(int32_t width, int32_t height, platform::DisplayScale)
    : backend_(new Backend{{width, height}}) {}
TestParentWindow::~TestParentWindow() = default;
platform::NativeWindow TestParentWindow::handle() const { return backend_->window.window(); }
void TestParentWindow::deliverPaints() { win32::pumpMessagesFor(200); }
uint32_t TestParentWindow::pixel(int32_t x, int32_t y) const { return win32::windowPixel(backend_->window.window(), {x, y}); }
