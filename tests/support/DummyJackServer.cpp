/*
 * Runs jackd on its dummy driver under a per-process name, and stops it by SIGTERM, returning what
 * it printed.
 */
#include "support/DummyJackServer.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

DummyJackServer::DummyJackServer(const std::string& purpose, int32_t period)
    : name_("dravenhol-" + purpose + "-test-" + std::to_string(getpid())) {
  // These are set before jackd starts, so jackd and every child started later inherit them.
  setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
  setenv("JACK_NO_START_SERVER", "1", 1);
  setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
  server_ = std::make_unique<RunningTool>(
      "jackd", std::vector<std::string>{"-n", name_, "-d", "dummy", "-r", std::to_string(sampleRate), "-p",
                                        std::to_string(period)});
}

DummyJackServer::~DummyJackServer() { stop(); }

ToolRun DummyJackServer::stop() {
  // After a stop, server_ is null, so later calls, the destructor's included, return an empty run.
  if (!server_) return {};
  server_->sendSignal(SIGTERM);
  ToolRun run = server_->finish();
  server_.reset();
  return run;
}
