#pragma once
#include <optional>

// What the user told the X server about their screen through its resource database (xrdb).
namespace x11 {

// The Xft.dpi resource of `displayName` (none: $DISPLAY): the dots per inch the desktop draws its
// text at. None when the server cannot be reached or holds no positive number there.
std::optional<double> resourceDpi(const char* displayName = nullptr);

}  // namespace x11
