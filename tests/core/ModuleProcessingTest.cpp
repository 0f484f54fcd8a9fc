#include <gtest/gtest.h>

#include "SoundFixture.h"
#include "support/TestHost.h"
#include "plugin/Opcodes.h"

namespace {

constexpr int32_t frames = 512;

StereoBlock ramp() {
  StereoBlock block(frames);
  for (int32_t i = 0; i < frames; ++i) {
    block.left[i] = static_cast<float>(i % 64) / 64.0f - 0.5f;
    block.right[i] = static_cast<float>(i % 37) / 37.0f - 0.5f;
  }
  return block;
}

// The record's two entries reach the two forms, and the host's time answer reaches the sync: the
// module renders what the effect class renders with the same record.
TEST(ModuleProcessing, RendersWhatTheEffectClassRendersForASyncedProgram) {
  HostTimeInfo info = timeInfoAt(5.25, 132.0, tempoAndPosition | TIME_CHANGED);
  TestHost host;
  host.timeInfoAnswer = &info;
  HostedEffect module(host.entry(), host);
  ASSERT_NE(module.record(), nullptr);
  module.start(44100.0f, frames);
  module.dispatch(OP_SET_PROGRAM, 0, 3);

  auto effect = std::make_unique<EffectUnderTest>();
  effect->timeInfo = &info;
  effect->selectProgram(3);

  StereoBlock input = ramp(), fromModule(frames, 0.5f), fromClass(frames, 0.5f);
  module.processAdding(input.channels(), fromModule.channels(), frames);
  effect->processAdding(input.channels(), fromClass.channels(), frames);
  module.processOverwriting(input.channels(), fromModule.channels(), frames);
  effect->processOverwriting(input.channels(), fromClass.channels(), frames);
  EXPECT_EQ(fromModule.left, fromClass.left);
  EXPECT_EQ(fromModule.right, fromClass.right);
}

TEST(ModuleProcessing, OutputLevelZeroSilencesOverwritingAndAddsNothing) {
  TestHost host;
  HostedEffect module(host.entry(), host);
  ASSERT_NE(module.record(), nullptr);
  module.start(44100.0f, frames);
  module.setParam(ParamOutputLevel, 0.0f);
  StereoBlock input = ramp(), replaced(frames, 0.5f), added(frames, 0.5f);
  module.processOverwriting(input.channels(), replaced.channels(), frames);
  module.processAdding(input.channels(), added.channels(), frames);
  EXPECT_EQ(replaced.left, std::vector<float>(frames, 0.0f));
  EXPECT_EQ(replaced.right, std::vector<float>(frames, 0.0f));
  EXPECT_EQ(added.left, std::vector<float>(frames, 0.5f));
  EXPECT_EQ(added.right, std::vector<float>(frames, 0.5f));
}

}  // namespace
