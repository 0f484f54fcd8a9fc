#pragma once
#include <optional>

#include "platform/DisplayScale.h"

// Where the panel's scale comes from on a Linux desktop, the first source that gives a positive
// factor: the host's own (an LV2 host's ui:scaleFactor), the X server's Xft.dpi (96 dots per inch
// to a logical pixel), the GDK_SCALE the desktop set for GTK programs, else the normal scale.
struct ScaleSources {
  std::optional<double> hostFactor;
  std::optional<double> resourceDpi;
  const char* gdkScale = nullptr;  // as the environment holds it
};

platform::DisplayScale chooseDisplayScale(const ScaleSources& sources);

// The sources this process sees besides the host's factor: the X server's resources (read only when
// the host gives none) and the environment.
ScaleSources desktopScaleSources(std::optional<double> hostFactor);
