// Processing runs on the host's audio thread, where taking the allocator's lock can miss a
// deadline. This program replaces the global allocation functions (and, on glibc, malloc itself) to
// count every allocation made while blocks are processed; it is its own executable so the
// replacement reaches no other test.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "SoundFixture.h"
#include "TestHost.h"

// The allocator behind the replacements, which does not count.
void* rawAllocate(std::size_t size);

namespace {
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};

void noteAllocation() {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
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

namespace {

constexpr int32_t frames = 256;

// Counts the allocations of `work` alone.
template <typename Work>
int allocationsDuring(Work work) {
  allocations = 0;
  counting = true;
  work();
  counting = false;
  return allocations;
}

TEST(Allocation, CountingSeesAnAllocation) {
  void* volatile block = nullptr;
  EXPECT_EQ(allocationsDuring([&] { block = ::operator new(16); }), 1);
  ::operator delete(block);
}

// Every program, both forms, synced and free-running, in place and not.
TEST(Allocation, ProcessingAllocatesNothing) {
  auto effect = std::make_unique<EffectUnderTest>();
  HostTimeInfo info = timeInfoAt(3.0, 133.0, tempoAndPosition | TIME_CHANGED);
  effect->timeInfo = &info;
  StereoBlock input(frames, 0.25f), output(frames);
  int count = allocationsDuring([&] {
    for (int32_t program = 0; program < factoryProgramCount; ++program) {
      effect->selectProgram(program);
      for (float sync : {0.0f, 1.0f}) {
        effect->setParamValue(ParamSync, sync);
        effect->processOverwriting(input.channels(), output.channels(), frames);
        effect->processAdding(input.channels(), output.channels(), frames);
        effect->processOverwriting(output.channels(), output.channels(), frames);
        effect->processAdding(input.channels(), output.channels(), 0);
      }
    }
  });
  EXPECT_EQ(count, 0);
}

#if !defined(_WIN32)
// Through the module: its allocation calls bind to this program's replacements (a Windows DLL
// carries its own runtime, so there only the effect class above is checked).
TEST(Allocation, ModuleProcessingAllocatesNothing) {
  TestHost host;
  HostTimeInfo info = timeInfoAt(3.0, 133.0, tempoAndPosition | TIME_CHANGED);
  host.timeInfoAnswer = &info;
  HostedEffect effect(host.entry(), host);
  ASSERT_NE(effect.record(), nullptr);
  effect.start(44100.0f, frames);
  StereoBlock input(frames, 0.25f), output(frames);
  EXPECT_EQ(allocationsDuring([&] { effect.processOverwriting(input.channels(), output.channels(), frames); }), 0);
  EXPECT_EQ(allocationsDuring([&] { effect.processAdding(input.channels(), output.channels(), frames); }), 0);
}
#endif

}  // namespace
