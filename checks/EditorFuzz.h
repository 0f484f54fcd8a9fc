#pragma once
#include <cstdint>

#include "checks/ValidationReport.h"

struct ValidationContext;

// Drives the module's editor on a headless display with a seeded stream of host calls and user
// input, one child process per seed (seeds firstSeed, firstSeed + 1, ...), and checks after every
// step what a host relies on. One report line per seed; a finding names its seed, step and operation.
void runEditorFuzz(ValidationContext& context, uint32_t firstSeed, int32_t seedCount, ValidationReport& report);
