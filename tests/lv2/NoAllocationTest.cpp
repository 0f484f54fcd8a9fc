// An LV2 host runs the plug-in on its audio thread, where taking the allocator's lock can miss a
// deadline: nothing in `run` may allocate, whatever the ports and the time messages say. Its own
// program, as the replaced allocation functions must reach no other test.
#include <gtest/gtest.h>

#include "PluginHost.h"
#include "checks/AllocationCounter.h"
#include "core/FactoryPrograms.h"

namespace {

constexpr uint32_t frames = 256;
constexpr double sampleRate = 48000.0;

PositionFields playingAt(double beat, double speed = 1.0) {
  PositionFields fields;
  fields.beatsPerMinute = 133.0;
  fields.beatUnit = 4.0;
  fields.beat = beat;
  fields.speed = speed;
  return fields;
}

// Every program, synchronised with messages mid-block (a jump, a stop, a start, an absurd tempo),
// free-running without them, in place and not, empty blocks, and bypassed and back.
TEST(Lv2Allocation, RunAllocatesNothing) {
  PluginWorld world;
  PluginInstance instance(world, sampleRate);
  ASSERT_TRUE(instance.valid());
  std::vector<float> left(frames, 0.25f), right(frames, -0.25f), outLeft(frames), outRight(frames);
  TimeSequence messages(world.urids()), none(world.urids());
  messages.add(0, playingAt(3.0));
  messages.add(100, playingAt(40.0));
  messages.add(150, playingAt(40.0, 0.0));
  messages.add(200, playingAt(40.0));
  PositionFields absurd = playingAt(41.0);
  absurd.beatsPerMinute = -1.0;
  messages.add(250, absurd);
  for (int32_t program = 0; program < factoryProgramCount; ++program) {
    SCOPED_TRACE(factoryPrograms[program].name);
    instance.setProgram(program);
    int count = allocationsDuring([&] {
      instance.connectTime(messages.sequence());
      instance.connectAudio(left.data(), right.data(), outLeft.data(), outRight.data());
      instance.run(frames);
      instance.connectAudio(outLeft.data(), outRight.data(), outLeft.data(), outRight.data());
      instance.run(frames);
      instance.connectTime(none.sequence());
      instance.run(frames);
      instance.run(0);
      // Bypassed through the whole crossfade (the processor then restarts) and back on.
      instance.set("enabled", 0.0f);
      for (int block = 0; block < 3; ++block) instance.run(frames);
      instance.set("enabled", 1.0f);
      for (int block = 0; block < 3; ++block) instance.run(frames);
    });
    EXPECT_EQ(count, 0);
  }
}

}  // namespace
