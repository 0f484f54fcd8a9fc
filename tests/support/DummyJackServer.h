#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "support/ToolRun.h"

// A JACK server of the test's own on the dummy driver, stopped again with the test. Its name holds
// the test's purpose and process, so parallel tests and other developers' servers never meet; the
// programs the test starts meanwhile find it through the environment.
class DummyJackServer {
 public:
  static constexpr int32_t sampleRate = 44100;

  explicit DummyJackServer(const std::string& purpose, int32_t period = 256);
  ~DummyJackServer();
  DummyJackServer(const DummyJackServer&) = delete;
  DummyJackServer& operator=(const DummyJackServer&) = delete;

  const std::string& name() const { return name_; }
  // Stops the server now, as a user or a crash would under its clients; what it printed.
  ToolRun stop();

 private:
  std::string name_;
  std::unique_ptr<RunningTool> server_;
};
