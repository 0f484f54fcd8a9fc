// dravenhol under PipeWire's JACK library, on a PipeWire of the test's own: a private runtime
// folder, no sound card, its dummy driver clocking the graph at the rate and period the dummy JACK
// server runs, so the same references hold. The test program itself must run with PipeWire's
// libjack (its test entry sets LD_LIBRARY_PATH), and so does the application it starts.
#include <gtest/gtest.h>
#include <jack/jack.h>

#include <dlfcn.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "ChainReference.h"
#include "JackApplicationFixture.h"
#include "core/FactoryPrograms.h"

namespace {

constexpr const char* pipewire = "/usr/bin/pipewire";
constexpr const char* metadataTool = "/usr/bin/pw-metadata";
constexpr int32_t period = 256;
constexpr int64_t inputFrames = 32768;
constexpr int64_t mostSilentPeriods = 400;
constexpr auto startPatience = std::chrono::seconds(10);
constexpr auto linksSettle = std::chrono::milliseconds(500);

bool usesPipeWiresJack() {
  Dl_info library{};
  return dladdr(reinterpret_cast<void*>(&jack_client_open), &library) != 0 && library.dli_fname != nullptr &&
         std::string(library.dli_fname).find("pipewire") != std::string::npos;
}

class JackPipeWire : public JackApplicationFixture {
 protected:
  void SetUp() override {
    JackApplicationFixture::SetUp();
    if (IsSkipped()) return;
    if (access(pipewire, X_OK) != 0 || access(metadataTool, X_OK) != 0) GTEST_SKIP() << "no PipeWire";
    if (!usesPipeWiresJack()) GTEST_SKIP() << "not linked to PipeWire's libjack (run with LD_LIBRARY_PATH naming it)";
    chmod(runtime.root().c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.root().c_str(), 1);
    // Nothing of a desktop's session: no D-Bus, no other PipeWire.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    unsetenv("PIPEWIRE_REMOTE");
    daemon = std::make_unique<RunningTool>(pipewire, std::vector<std::string>{});
    ASSERT_NO_FATAL_FAILURE(forceClock());
    client = std::make_unique<JackTestClient>();
    ASSERT_TRUE(client->isOpen());
    ASSERT_EQ(client->period(), period);
  }
  void TearDown() override {
    JackApplicationFixture::TearDown();
    if (daemon) {
      daemon->sendSignal(SIGTERM);
      daemon->finish();
    }
  }

  // The dummy driver at the dummy JACK server's rate and period, once PipeWire takes settings.
  void forceClock() {
    auto start = std::chrono::steady_clock::now();
    const std::pair<const char*, int> settings[] = {{"clock.force-rate", DummyJackServer::sampleRate},
                                                    {"clock.force-quantum", period}};
    for (const auto& [key, value] : settings) {
      while (runProgram(metadataTool, {"-n", "settings", "0", key, std::to_string(value)}).exitCode != 0) {
        ASSERT_LT(std::chrono::steady_clock::now() - start, startPatience) << "PipeWire never took its settings";
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    }
  }

  ScratchFolder runtime;
  std::unique_ptr<RunningTool> daemon;
};

StereoSound framesFrom(const StereoSound& sound, int64_t from, int64_t count) {
  auto part = [&](const std::vector<float>& channel) {
    return std::vector<float>(channel.begin() + from, channel.begin() + from + count);
  };
  return {part(sound.left), part(sound.right)};
}

// PipeWire's graph may hand a client's output to the next one some whole periods later than jackd
// does: the recording is the effect's sound from that many periods on, bit for bit.
TEST_F(JackPipeWire, ItsPortsAppearAndItPlaysAsUnderJackd) {
  constexpr int32_t program = 6;
  constexpr int64_t mostLatePeriods = 4;
  StereoSound input = testInput(inputFrames);
  ASSERT_NO_FATAL_FAILURE(startApplication({"--no-gui", "--fresh", "--program", std::to_string(program)}));
  // PipeWire makes the links in its own time after jack_connect returns.
  std::this_thread::sleep_for(linksSettle);
  StereoSound recording = client->playAndRecord(input);
  auto runAfter = [&](int64_t) { return ChainRun{factoryPrograms[program].values, period, nullptr}; };
  for (int64_t late = 0; late <= mostLatePeriods; ++late) {
    int64_t frames = inputFrames - late * period;
    StereoSound heard = framesFrom(recording, late * period, frames);
    StereoSound played = framesFrom(input, 0, frames);
    std::optional<int64_t> silent = silentPeriodsBefore(runAfter, played, heard, mostSilentPeriods);
    if (!silent) continue;
    RecordProperty("late_periods", static_cast<int>(late));
    StereoSound expected = qpxhostRenderAfterSilence(
        played, *silent * period, {"--program", std::to_string(program), "--block", std::to_string(period)});
    EXPECT_TRUE(sameSamples(heard, expected));
    ToolRun run = stopApplication();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return;
  }
  ADD_FAILURE() << "the recording is not the effect's sound up to " << mostLatePeriods << " periods late";
}

}  // namespace
