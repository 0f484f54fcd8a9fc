// Replaces the global allocation functions (and, on glibc, malloc itself) to count every allocation
// made while counting is on; a program links this file to count, and no other program sees it.
#include "checks/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The allocator behind the replacements, which does not count.
void* rawAllocate(std::size_t size);

namespace {
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
std::atomic<bool> watchedOnly{false};
thread_local bool watched = false;

void noteAllocation() {
  if (!counting.load(std::memory_order_relaxed)) return;
  if (watchedOnly.load(std::memory_order_relaxed) && !watched) return;
  allocations.fetch_add(1, std::memory_order_relaxed);
}

void* allocateOrNull(std::size_t size) noexcept {
  noteAllocation();
  return rawAllocate(size == 0 ? 1 : size);
}

void* allocate(std::size_t size) {
  void* p = allocateOrNull(size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

// AddressSanitizer owns malloc in its builds; there only the operator new replacements count.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
}
// An operator new counts once, not a second time as the malloc behind it.
void* rawAllocate(std::size_t size) { return __libc_malloc(size); }

extern "C" {
void* malloc(std::size_t size) {
  noteAllocation();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  noteAllocation();
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
  noteAllocation();
  return __libc_realloc(p, size);
}
}
#else
void* rawAllocate(std::size_t size) { return std::malloc(size); }
#endif

void startCountingAllocations() {
  allocations = 0;
  counting = true;
}

void countWatchedThreadsOnly() { watchedOnly = true; }

void watchThisThread() { watched = true; }

int stopCountingAllocations() {
  counting = false;
  return allocations;
}
