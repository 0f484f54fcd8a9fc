#pragma once
#include "jack/Options.h"

// The JACK application from start to end: the saved state and the command line's values, the
// client, the panel (or none), the main loop until the window closes, a signal or the server ends
// it, and the state saved again. Returns the exit status; failures are reported on standard error.
int runApplication(const ApplicationOptions& options);
