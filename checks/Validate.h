#pragma once
#include <cstdint>
#include <string>

// Puts the module through the checks a plug-in should pass before it ships, one line per check on
// stdout, after driving its editor with `editorFuzzSeeds` seeds from `seed` on (none for 0). Returns
// the exit code: non-zero on any failure.
int validateModule(const std::string& modulePath, uint32_t seed, int32_t editorFuzzSeeds);
