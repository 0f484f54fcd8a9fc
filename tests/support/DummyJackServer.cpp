#include "DummyJackServer.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

DummyJackServer::DummyJackServer() : name_("dravenhol-lv2-test-" + std::to_string(getpid())) {
  setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
  setenv("JACK_NO_START_SERVER", "1", 1);
  setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
  server_ = std::make_unique<RunningTool>("jackd", std::vector<std::string>{"-n", name_, "-d", "dummy", "-r", "44100", "-p", "256"});
}

DummyJackServer::~DummyJackServer() {
  server_->sendSignal(SIGTERM);
  server_->finish();
}
