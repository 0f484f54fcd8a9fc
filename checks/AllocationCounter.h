#pragma once

// Counting the allocations a piece of work makes, for programs that link dravenhol_allocation_counter
// (which replaces the global allocation functions, so it stays out of every other program).

void startCountingAllocations();
// From now on only the threads that called watchThisThread() count: for work on threads of its own
// while others allocate freely.
void countWatchedThreadsOnly();
void watchThisThread();
// The allocations since the start.
int stopCountingAllocations();

template <typename Work>
int allocationsDuring(Work work) {
  startCountingAllocations();
  work();
  return stopCountingAllocations();
}
