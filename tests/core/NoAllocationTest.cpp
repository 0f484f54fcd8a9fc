// Processing runs on the host's audio thread, where taking the allocator's lock can miss a
// deadline. This program counts every allocation made while blocks are processed (through the
// replaced allocation functions of AllocationCounter.cpp); it is its own executable so the
// replacement reaches no other test.
#include <gtest/gtest.h>

#include <new>

#include "checks/AllocationCounter.h"
#include "SoundFixture.h"
#include "support/TestHost.h"

namespace {

constexpr int32_t frames = 256;

TEST(Allocation, CountingSeesAnAllocation) {
  void* volatile block = nullptr;
  EXPECT_EQ(allocationsDuring([&] { block = ::operator new(16); }), 1);
  ::operator delete(block);
}

// Every program, both forms, synced and free-running, in place and not.
TEST(Allocation, ProcessingAllocatesNothing) {
  auto effect = std::make_unique<SoundUnderTest>();
  Transport jumped = transportAt(3.0, 133.0, Move::Jumped);
  effect->transport = &jumped;
  StereoBlock input(frames, 0.25f), output(frames);
  int count = allocationsDuring([&] {
    for (int32_t program = 0; program < factoryProgramCount; ++program) {
      effect->selectProgram(program);
      for (float sync : {0.0f, 1.0f}) {
        effect->setValue(ParamSync, sync);
        effect->replace(input.channels(), output.channels(), frames);
        effect->add(input.channels(), output.channels(), frames);
        effect->replace(output.channels(), output.channels(), frames);
        effect->add(input.channels(), output.channels(), 0);
      }
    }
  });
  EXPECT_EQ(count, 0);
}

#if !defined(_WIN32)
// Through the module: its allocation calls bind to this program's replacements (a Windows DLL
// carries its own runtime, so there only the core above is checked).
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
