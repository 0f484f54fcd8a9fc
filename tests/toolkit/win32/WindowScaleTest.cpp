#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/Platform.h"
#include "platform/win32/testing/HostWindow.h"

namespace {

// The DPI of the wine prefix the program runs in: cmake/wine-run gives a test that sets
// DRAVENHOL_WINE_DPI a prefix of that density, and the default prefix has the standard 96.
const char* prefixDpi() {
  const char* dpi = std::getenv("DRAVENHOL_WINE_DPI");
  return dpi ? dpi : "96";
}

// A host window tells its own DPI; without a window the system's DPI stands in, as on systems
// before per-window DPI.
TEST(WindowScale, OfAHostWindowOrOfNoneIsTheScaleOfThePrefixDensity) {
  struct Case {
    const char* dpi;
    platform::DisplayScale scale;
  };
  const Case cases[] = {{"96", platform::DisplayScale::Normal},
                        {"144", platform::DisplayScale::OneAndAHalf},
                        {"192", platform::DisplayScale::Double},
                        {"288", platform::DisplayScale::Triple}};
  win32::declareDpiAware();
  win32::HostWindow host(200, 100);
  for (const Case& c : cases) {
    if (std::strcmp(c.dpi, prefixDpi()) == 0) {
      EXPECT_EQ(platform::displayScaleOf(host.window()), c.scale) << c.dpi << " DPI";
      EXPECT_EQ(platform::displayScaleOf(nullptr), c.scale) << c.dpi << " DPI";
      return;
    }
  }
  FAIL() << "no expected scale for a prefix of " << prefixDpi() << " DPI";
}

}  // namespace
