#pragma once

// Counting the allocations a piece of work makes, for programs that link AllocationCounter.cpp
// (which replaces the global allocation functions, so it stays out of every other test program).

void startCountingAllocations();
// The allocations since the start.
int stopCountingAllocations();

template <typename Work>
int allocationsDuring(Work work) {
  startCountingAllocations();
  work();
  return stopCountingAllocations();
}
