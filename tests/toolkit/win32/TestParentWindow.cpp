/*
 * Backs TestParentWindow with a Win32 host window created only after the process has declared
 * itself DPI-aware. The handle, paint delivery and pixel reads all go through that one host.
 */
#include "TestParentWindow.h"

#include "platform/win32/testing/HostWindow.h"
#include "platform/win32/testing/WindowDiagnostics.h"

struct TestParentWindow::Backend {
  win32::HostWindow window;
};

namespace {

// Hosts of today declare themselves DPI-aware; without it Windows tells every window 96 DPI.
win32::HostWindow awareHostWindow(int32_t width, int32_t height) {
  win32::declareDpiAware();
  return win32::HostWindow(width, height);
}

}  // namespace

TestParentWindow::TestParentWindow(int32_t width, int32_t height, platform::DisplayScale)
    : backend_(new Backend{awareHostWindow(width, height)}) {}
TestParentWindow::~TestParentWindow() = default;
platform::NativeWindow TestParentWindow::handle() const { return backend_->window.window(); }
// Pumps the host's messages for a fixed time so that pending paints are delivered before pixels
// are read.
void TestParentWindow::deliverPaints() { win32::pumpMessagesFor(200); }
// Reads the pixel at (x, y) of the host window.
uint32_t TestParentWindow::pixel(int32_t x, int32_t y) const { return win32::windowPixel(backend_->window.window(), {x, y}); }
