#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "JackTestClient.h"
#include "support/DummyJackServer.h"
#include "support/ToolRun.h"

// A dummy JACK server with the test's client on it, the application built beside the test
// started and stopped on it, and a configuration folder of the test's own for its state. Skips
// without jackd, and in the sanitizers' builds, whose runtime slows the application's start and
// cycles past what a real-time server waits for.
class JackApplicationFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void startServer(int32_t period);
  void stopServer();
  // Starts dravenhol with these arguments; with `throughClient`, waits for its ports and puts it
  // between the test client's player and recorder.
  void startApplication(const std::vector<std::string>& arguments, bool throughClient = true);
  // Starts the application, plays the input through it and records it; again, with a fresh
  // application, when the server reported an xrun during the take: a late cycle on a loaded
  // machine leaves a part of the chain unplayed, which no reference can match. Skips the test when
  // every take had one; the application is left running after a clean take.
  void cleanTake(const std::vector<std::string>& arguments, const StereoSound& input, StereoSound& recording);

  // SIGTERM, as a user's Ctrl+C or a service manager would; what it printed and its exit code.
  ToolRun stopApplication();

  std::string statePath() const { return config.path("dravenhol/dravenhol.state"); }

  ScratchFolder config;
  std::unique_ptr<DummyJackServer> server;
  std::unique_ptr<JackTestClient> client;
  std::unique_ptr<RunningTool> application;
};
