#include "x11panel/ScaleChoice.h"

#include <cmath>
#include <cstdlib>

#include "platform/x11/ScreenResources.h"

namespace {

// The resolution at which the desktop draws one device pixel per logical pixel.
constexpr double normalDpi = 96.0;

bool usable(std::optional<double> factor) { return factor && std::isfinite(*factor) && *factor > 0.0; }

std::optional<double> parsedFactor(const char* text) {
  if (text == nullptr || *text == '\0') return std::nullopt;
  char* end = nullptr;
  double value = std::strtod(text, &end);
  if (*end != '\0') return std::nullopt;
  return value;
}

}  // namespace

platform::DisplayScale chooseDisplayScale(const ScaleSources& sources) {
  std::optional<double> fromResources;
  if (usable(sources.resourceDpi)) fromResources = *sources.resourceDpi / normalDpi;
  for (std::optional<double> factor : {sources.hostFactor, fromResources, parsedFactor(sources.gdkScale)}) {
    if (usable(factor)) return platform::nearestDisplayScale(*factor);
  }
  return platform::DisplayScale::Normal;
}

// A host that names its factor spares a connection to the X server.
ScaleSources desktopScaleSources(std::optional<double> hostFactor) {
  ScaleSources sources{hostFactor, std::nullopt, std::getenv("GDK_SCALE")};
  if (!usable(hostFactor)) sources.resourceDpi = x11::resourceDpi();
  return sources;
}
