/*
 * Runs the application under test on a dummy JACK server: SetUp skips when jackd is missing and
 * points the application's configuration at the test's scratch folder. startServer must come
 * before startApplication or cleanTake, because both go through the test client it opens.
 * cleanTake retries a whole take with a fresh application until the client's xrun count stays
 * unchanged. stopApplication sends SIGTERM and clears `application`, which TearDown relies on.
 */
#include "JackApplicationFixture.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "hosting/LoadedModule.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto connectPatience = std::chrono::seconds(10);
// Four takes at most: a fifth xrun never gets a chance, and the test is skipped instead.
constexpr int takes = 4;

}  // namespace

void JackApplicationFixture::SetUp() {
#ifdef DRAVENHOL_SANITIZED_BUILD
  GTEST_SKIP() << "the sanitizers' runtime makes the application too slow for a real-time server; the processing "
                  "and state tests run in this build";
#endif
  if (access("/usr/bin/jackd", X_OK) != 0) GTEST_SKIP() << "no jackd";
  // Overwrites any existing value, so statePath() names the file the application really writes.
  setenv("XDG_CONFIG_HOME", config.root().c_str(), 1);
}

void JackApplicationFixture::TearDown() {
  // The application is stopped while the server still runs, and only if a test left it running.
  if (application) stopApplication();
  stopServer();
}

void JackApplicationFixture::startServer(int32_t period) {
  server = std::make_unique<DummyJackServer>("app", period);
  client = std::make_unique<JackTestClient>();
  ASSERT_TRUE(client->isOpen());
  // A server that picked another period would break every period-based reference.
  ASSERT_EQ(client->period(), period);
}

void JackApplicationFixture::stopServer() {
  client.reset();
  server.reset();
}

void JackApplicationFixture::startApplication(const std::vector<std::string>& arguments, bool throughClient) {
  application = std::make_unique<RunningTool>(pathBesideExecutable("dravenhol"), arguments);
  if (!throughClient) return;
  ASSERT_TRUE(client->waitForPorts("dravenhol")) << "dravenhol's ports never appeared";
  // Its ports can only be linked once it is active, a moment after they appear.
  Clock::time_point start = Clock::now();
  while (!client->connectThrough("dravenhol")) {
    // ASSERT_LT only leaves this function; callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the
    // test.
    ASSERT_LT(Clock::now() - start, connectPatience) << "dravenhol's ports could not be linked";
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void JackApplicationFixture::cleanTake(const std::vector<std::string>& arguments, const StereoSound& input,
                                       StereoSound& recording) {
  for (int take = 0; take < takes; ++take) {
    ASSERT_NO_FATAL_FAILURE(startApplication(arguments));
    int xruns = client->xruns();
    recording = client->playAndRecord(input);
    // An unchanged count means a clean take, and the application stays running for the caller.
    if (client->xruns() == xruns) return;
    stopApplication();
  }
  GTEST_SKIP() << "the server reported an xrun in each of " << takes
               << " takes: the machine is too loaded to compare the sound bit for bit";
}

ToolRun JackApplicationFixture::stopApplication() {
  application->sendSignal(SIGTERM);
  ToolRun run = application->finish();
  // Clearing it keeps TearDown from signalling a finished process again.
  application.reset();
  return run;
}
