/*
 * Passes every EditorDisplay call on to its Server, which owns the X connection and the window.
 * The constructor turns the logical size into device pixels with the scale before the server is
 * made, and gives the server failure_ to fill in when opening fails.
 */
#include "platform/x11/EditorDisplay.h"

#include "platform/x11/X11Server.h"

namespace x11 {

EditorDisplay::EditorDisplay(const char* displayName, WindowId parent, int32_t width, int32_t height,
                             const char* title, platform::DisplayScale scale)
    : server_(new Server(displayName, parent, platform::devicePixels(width, scale),
                         platform::devicePixels(height, scale), title, scale, failure_)) {}

EditorDisplay::~EditorDisplay() = default;

bool EditorDisplay::isOpen() const { return server_->isOpen(); }
// Only window() checks isOpen(); the other calls go to the server whether or not it opened.
platform::NativeWindow EditorDisplay::window() const { return isOpen() ? server_->window() : nullptr; }
WindowId EditorDisplay::xWindow() const { return server_->xWindow(); }
bool EditorDisplay::idle() { return server_->idle(); }
void EditorDisplay::setTitle(const char* title) { server_->setTitle(title); }
std::vector<SpareKey> EditorDisplay::takeSpareKeys() { return server_->takeSpareKeys(); }

}  // namespace x11
