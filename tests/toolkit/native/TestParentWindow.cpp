/*
 * Puts a headless display behind an opaque backend. Callers get a parent window handle, can
 * deliver its pending paints and can read its pixels. The display sits at screen 0,0 with the
 * given size and scale.
 */
#include "TestParentWindow.h"

#include "platform/scripted/ScriptedDisplay.h"

struct TestParentWindow::Backend {
  headless::Display display;
};

TestParentWindow::TestParentWindow(int32_t width, int32_t height, platform::DisplayScale scale)
    : backend_(new Backend{{width, height, {0, 0}, scale}}) {}
TestParentWindow::~TestParentWindow() = default;
platform::NativeWindow TestParentWindow::handle() const { return backend_->display.window(); }
void TestParentWindow::deliverPaints() { backend_->display.paintAll(); }
uint32_t TestParentWindow::pixel(int32_t x, int32_t y) const { return backend_->display.pixel(x, y); }
