#include "TemporaryFile.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "commandline/ToolError.h"

namespace {

constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// What the signal handler may touch: a fixed buffer and a flag, set only while signals are blocked.
char pendingPath[PATH_MAX];
volatile sig_atomic_t pathPending = 0;

extern "C" void removePendingAndEnd(int signalNumber) {
  if (pathPending) unlink(pendingPath);
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigaction(signalNumber, &byDefault, nullptr);
  raise(signalNumber);
}

// Once per process; a signal the process was started to ignore stays ignored.
void installHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int signalNumber : endingSignals) {
    struct sigaction previous {};
    sigaction(signalNumber, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) continue;
    struct sigaction cleanup {};
    cleanup.sa_handler = removePendingAndEnd;
    sigemptyset(&cleanup.sa_mask);
    sigaction(signalNumber, &cleanup, nullptr);
  }
}

// Holds the ending signals back while the pending path changes, so the handler never sees half of it.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int signalNumber : endingSignals) sigaddset(&held, signalNumber);
    sigprocmask(SIG_BLOCK, &held, &previous_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

 private:
  sigset_t previous_;
};

// mkstemp creates files only their owner may read; a render should get the usual permissions.
void applyDefaultPermissions(int descriptor) {
  mode_t mask = umask(0);
  umask(mask);
  fchmod(descriptor, 0666 & ~mask);
}

}  // namespace

TemporaryFile::TemporaryFile(const std::string& pattern, const std::string& purpose) {
  if (pattern.size() >= sizeof pendingPath) throw ToolError("cannot write " + purpose + ": the path is too long");
  installHandlers();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  SignalsHeld held;
  descriptor_ = mkstemp(name.data());
  if (descriptor_ < 0) throw ToolError("cannot write " + purpose + ": " + strerror(errno));
  path_ = name.data();
  memcpy(pendingPath, name.data(), name.size());
  pathPending = 1;
  applyDefaultPermissions(descriptor_);
}

TemporaryFile::~TemporaryFile() {
  if (descriptor_ >= 0) close(descriptor_);
  if (path_.empty()) return;
  unlink(path_.c_str());
  release();
}

int TemporaryFile::takeDescriptor() {
  int descriptor = descriptor_;
  descriptor_ = -1;
  return descriptor;
}

void TemporaryFile::release() {
  SignalsHeld held;
  pathPending = 0;
  path_.clear();
}
