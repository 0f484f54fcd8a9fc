#pragma once
#include <memory>
#include <string>

#include "support/ToolRun.h"

// A JACK server of the test's own on the dummy driver, stopped again with the test. Programs the
// test starts meanwhile find it through the environment.
class DummyJackServer {
 public:
  DummyJackServer();
  ~DummyJackServer();
  DummyJackServer(const DummyJackServer&) = delete;
  DummyJackServer& operator=(const DummyJackServer&) = delete;

 private:
  std::string name_;
  std::unique_ptr<RunningTool> server_;
};
