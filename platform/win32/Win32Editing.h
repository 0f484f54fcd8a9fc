#pragma once
#include <windows.h>

#include "platform/Platform.h"

namespace platform {

// The view an edit control reports to; none once the control is being destroyed.
EditControlEvents* editEventsOf(HWND edit);

}  // namespace platform
