// The toolkit is linked into the test program together with the resource script, so the program
// plays the module: its own instance handle names the bitmaps and the window class.
#include "platform/win32/testing/HostWindow.h"
#include "platform/ModuleInstance.h"

namespace {
const bool instanceSet = (moduleInstance = win32::programInstance(), true);
}
