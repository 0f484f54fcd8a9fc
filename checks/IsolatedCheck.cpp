#include "checks/IsolatedCheck.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "checks/ValidationReport.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Messages from the child, one per line: where it is, or why the check failed.
constexpr char stepMark = 's';
constexpr char failureMark = 'f';

void send(int channel, char mark, const std::string& text) {
  std::string line = mark + text + "\n";
  for (size_t done = 0; done < line.size();) {
    ssize_t written = write(channel, line.data() + done, line.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    done += static_cast<size_t>(written);
  }
}

constexpr int millisPerSecond = 1000;

// Whether the child has something to say, or closed its end, within the limit (none: 0).
bool heardWithin(int channel, int32_t limitSeconds) {
  if (limitSeconds <= 0) return true;
  pollfd watched{channel, POLLIN, 0};
  for (;;) {
    int ready = poll(&watched, 1, limitSeconds * millisPerSecond);
    if (ready >= 0) return ready > 0;
    if (errno != EINTR) return true;
  }
}

// Reads the child's messages until it closes its end. False when it stayed silent for longer than
// the step limit, which leaves the messages read so far in `contents`.
bool readAll(int channel, int32_t stepLimitSeconds, std::string& contents) {
  char buffer[4096];
  for (;;) {
    if (!heardWithin(channel, stepLimitSeconds)) return false;
    ssize_t count = read(channel, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return true;
    contents.append(buffer, static_cast<size_t>(count));
  }
}

void reap(pid_t child, int& status) {
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}


// The text of the last line with this mark, or nothing.
std::string lastMarked(const std::string& messages, char mark) {
  std::string found;
  size_t start = 0;
  for (size_t end; (end = messages.find('\n', start)) != std::string::npos; start = end + 1) {
    if (messages[start] == mark) found = messages.substr(start + 1, end - start - 1);
  }
  return found;
}

std::string atStep(const std::string& messages) {
  std::string step = lastMarked(messages, stepMark);
  return step.empty() ? "" : " at " + step;
}

// The child shares the parent's stdio buffers and exit handlers; it leaves through _exit alone.
[[noreturn]] void runChild(int channel, const std::function<void(IsolatedCheck&)>& check, IsolatedCheck& isolated) {
  try {
    check(isolated);
  } catch (const std::exception& failure) {
    send(channel, failureMark, failure.what());
    _exit(1);
  }
  _exit(0);
}

}  // namespace

void IsolatedCheck::run(const std::function<void(IsolatedCheck&)>& check, int32_t stepLimitSeconds) {
  int channel[2];
  if (pipe(channel) != 0) throw CheckFailure(std::string("cannot make a pipe: ") + strerror(errno));
  fflush(stdout);
  fflush(stderr);
  pid_t child = fork();
  if (child < 0) throw CheckFailure(std::string("cannot start a child process: ") + strerror(errno));
  if (child == 0) {
    close(channel[0]);
    IsolatedCheck isolated(channel[1]);
    runChild(channel[1], check, isolated);
  }
  close(channel[1]);
  std::string messages;
  bool finished = readAll(channel[0], stepLimitSeconds, messages);
  close(channel[0]);
  int status = 0;
  if (!finished) {
    kill(child, SIGKILL);
    reap(child, status);
    throw CheckFailure("the module hung" + atStep(messages) + " (no answer within " + std::to_string(stepLimitSeconds) +
                       " s)");
  }
  reap(child, status);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
  std::string failure = lastMarked(messages, failureMark);
  if (!failure.empty()) throw CheckFailure(failure);
  std::string how = WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : "exit code " + std::to_string(WEXITSTATUS(status));
  throw CheckFailure("the module crashed" + atStep(messages) + " (" + how + ")");
}

void IsolatedCheck::step(const std::string& what) { send(channel_, stepMark, what); }

void IsolatedCheck::requireNoLeaks() {
#if defined(__SANITIZE_ADDRESS__)
  if (__lsan_do_recoverable_leak_check() != 0) throw CheckFailure("memory leaked (the leak report is on stderr)");
#endif
}
