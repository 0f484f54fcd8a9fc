#pragma once
#include "core/EffectState.h"
#include "jack/Options.h"

// The command line's program and typed values, over whatever the state already holds: the program
// first, then each --set in turn. Throws ToolError for an unknown program or parameter, and for a
// text the parameter reads otherwise than it was written.
void applyStartingValues(EffectState& state, const ApplicationOptions& options);
