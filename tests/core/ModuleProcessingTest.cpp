// The Qpx module at its own seam: the record's two entries reach the core's two output modes, the
// host's time record becomes the core's transport, and the host is asked for it only while the
// sound follows the tempo.
#include <gtest/gtest.h>

#include "SoundFixture.h"
#include "support/TestHost.h"
#include "plugin/Opcodes.h"

namespace {

constexpr int32_t frames = 512;
constexpr int32_t syncedProgram = 3;

StereoBlock ramp() {
  StereoBlock block(frames);
  for (int32_t i = 0; i < frames; ++i) {
    block.left[i] = static_cast<float>(i % 64) / 64.0f - 0.5f;
    block.right[i] = static_cast<float>(i % 37) / 37.0f - 0.5f;
  }
  return block;
}

// The built module, started on `program`, its host answering `answer` when asked for the time.
std::unique_ptr<HostedEffect> startedModule(TestHost& host, HostTimeInfo* answer, int32_t program = 0) {
  host.timeInfoAnswer = answer;
  auto module = std::make_unique<HostedEffect>(host.entry(), host);
  if (module->record() != nullptr) module->start(44100.0f, frames, program);
  return module;
}

// An adding block onto 0.5 and an overwriting block, through the module and through the core.
struct Renders {
  StereoBlock fromModule{frames, 0.5f}, fromCore{frames, 0.5f};
};

Renders renderBoth(HostedEffect& module, SoundUnderTest& sound) {
  StereoBlock input = ramp();
  Renders renders;
  module.processAdding(input.channels(), renders.fromModule.channels(), frames);
  sound.add(input.channels(), renders.fromCore.channels(), frames);
  module.processOverwriting(input.channels(), renders.fromModule.channels(), frames);
  sound.replace(input.channels(), renders.fromCore.channels(), frames);
  return renders;
}

TEST(ModuleProcessing, RendersWhatTheCoreRendersWithTheHostsTransportForASyncedProgram) {
  HostTimeInfo info = timeInfoAt(5.25, 132.0, tempoAndPosition | TIME_CHANGED);
  TestHost host;
  auto module = startedModule(host, &info, syncedProgram);
  ASSERT_NE(module->record(), nullptr);

  auto sound = std::make_unique<SoundUnderTest>();
  sound->selectProgram(syncedProgram);
  Transport jumped{132.0, 5.25, true};
  sound->transport = &jumped;

  Renders renders = renderBoth(*module, *sound);
  EXPECT_EQ(renders.fromModule.left, renders.fromCore.left);
  EXPECT_EQ(renders.fromModule.right, renders.fromCore.right);
}

struct RecordCase {
  const char* name;
  bool answers;
  int32_t flags;
  bool followed;
};

class TimeRecord : public testing::TestWithParam<RecordCase> {};

// Only a record with both a tempo and a position is a transport; with any other the synced program
// renders as the core does with none.
TEST_P(TimeRecord, IsATransportOnlyWithTempoAndPosition) {
  HostTimeInfo info = timeInfoAt(9.0, 120.0, GetParam().flags | TIME_CHANGED);
  TestHost host;
  auto module = startedModule(host, GetParam().answers ? &info : nullptr, syncedProgram);
  ASSERT_NE(module->record(), nullptr);

  auto freeRunning = std::make_unique<SoundUnderTest>();
  freeRunning->selectProgram(syncedProgram);
  Renders renders = renderBoth(*module, *freeRunning);
  EXPECT_EQ(renders.fromModule.left != renders.fromCore.left, GetParam().followed);
}

INSTANTIATE_TEST_SUITE_P(Records, TimeRecord,
                         testing::Values(RecordCase{"no_record", false, tempoAndPosition, false},
                                         RecordCase{"tempo_without_position", true, TIME_TEMPO_VALID, false},
                                         RecordCase{"position_without_tempo", true, TIME_POSITION_VALID, false},
                                         RecordCase{"tempo_and_position", true, tempoAndPosition, true}),
                         [](const testing::TestParamInfo<RecordCase>& info) { return info.param.name; });

TEST(ModuleProcessing, AsksTheHostForTempoAndPositionOnlyWhileSynced) {
  HostTimeInfo info = timeInfoAt(8.0, 120.0, tempoAndPosition | TIME_CHANGED);
  TestHost host;
  auto module = startedModule(host, &info);
  ASSERT_NE(module->record(), nullptr);
  StereoBlock block(frames);
  module->setParam(ParamSync, 0.0f);
  module->processOverwriting(block.channels(), block.channels(), frames);
  EXPECT_EQ(host.timeRequests, 0);

  module->setParam(ParamSync, 1.0f);
  module->processOverwriting(block.channels(), block.channels(), frames);
  EXPECT_EQ(host.timeRequests, 1);
  EXPECT_EQ(host.lastTimeRequest, TIME_TEMPO_VALID | TIME_POSITION_VALID);
}

TEST(ModuleProcessing, OutputLevelZeroSilencesOverwritingAndAddsNothing) {
  TestHost host;
  auto module = startedModule(host, nullptr);
  ASSERT_NE(module->record(), nullptr);
  module->setParam(ParamOutputLevel, 0.0f);
  StereoBlock input = ramp(), replaced(frames, 0.5f), added(frames, 0.5f);
  module->processOverwriting(input.channels(), replaced.channels(), frames);
  module->processAdding(input.channels(), added.channels(), frames);
  EXPECT_EQ(replaced.left, std::vector<float>(frames, 0.0f));
  EXPECT_EQ(replaced.right, std::vector<float>(frames, 0.0f));
  EXPECT_EQ(added.left, std::vector<float>(frames, 0.5f));
  EXPECT_EQ(added.right, std::vector<float>(frames, 0.5f));
}

}  // namespace
