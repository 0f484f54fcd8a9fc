#pragma once
#include <cstdint>

#include "GuardedBuffer.h"

// What the fuzz requires of the samples a run left in an output buffer. Each throws CheckFailure
// naming the port and frame.

// Marks every sample as not yet written.
void fillWithCanary(GuardedBuffer& buffer);

// When the buffer is the port's alone, every frame was written; for input that was finite and
// within full scale, every sample is finite and within the effect's bound.
void requireFitOutput(const char* symbol, const float* samples, uint32_t frames, bool ownBuffer, bool inputFit);

// A first run after activate gives exactly what a fresh instance gives for the same input:
// activate leaves nothing of the instance's past.
void requireSameAsFresh(const char* symbol, const float* samples, const float* fresh, uint32_t frames);
