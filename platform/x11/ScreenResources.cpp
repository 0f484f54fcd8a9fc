/*
 * Reads the Xft.dpi resource of a display: resourceDpi opens its own connection, dpiIn parses the
 * server's resource string into a temporary Xrm database and looks the resource up, and
 * positiveNumber vets the text. The connection and database are freed before each return.
 */
#include "platform/x11/ScreenResources.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace x11 {

namespace {

std::optional<double> positiveNumber(const std::string& text) {
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  // No leading number, NaN, infinity, zero or a negative value give none; trailing text is
  // accepted, so "96 dpi" gives 96.
  if (end == text.c_str() || !std::isfinite(value) || value <= 0.0) return std::nullopt;
  return value;
}

// The resource manager string is what xrdb loaded, read from the server when the connection opened.
std::optional<double> dpiIn(Display* connection) {
  const char* resources = XResourceManagerString(connection);
  if (resources == nullptr) return std::nullopt;
  XrmInitialize();
  XrmDatabase database = XrmGetStringDatabase(resources);
  if (database == nullptr) return std::nullopt;
  char* type = nullptr;
  XrmValue value{};
  std::optional<double> dpi;
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr) {
    dpi = positiveNumber(value.addr);
  }
  XrmDestroyDatabase(database);
  return dpi;
}

}  // namespace

std::optional<double> resourceDpi(const char* displayName) {
  Display* connection = XOpenDisplay(displayName);
  if (connection == nullptr) return std::nullopt;
  std::optional<double> dpi = dpiIn(connection);
  XCloseDisplay(connection);
  return dpi;
}

}  // namespace x11
