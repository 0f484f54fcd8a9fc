/*
 * Runs one check in a forked child and turns the way that child ended into a result for the
 * parent. The child reports over a pipe in marked lines: step() sends 's' lines as the check goes
 * on, and an exception thrown by the check becomes one 'f' line followed by exit code 1. The
 * parent reads the pipe to its end, waits for the child, and returns only on exit code 0. Any
 * other end throws CheckFailure, carrying the reported failure if one came, else the signal or
 * exit code and the last step.
 */
#include "IsolatedCheck.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ValidationReport.h"

namespace {

// Messages from the child, one per line: where it is, or why the check failed.
constexpr char stepMark = 's';
constexpr char failureMark = 'f';

void send(int channel, char mark, const std::string& text) {
  std::string line = mark + text + "\n";
  // Retries until the whole line is out, and again after EINTR; any other failed or empty write
  // drops the rest of the line without an error.
  for (size_t done = 0; done < line.size();) {
    ssize_t written = write(channel, line.data() + done, line.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    done += static_cast<size_t>(written);
  }
}

std::string readAll(int channel) {
  std::string contents;
  char buffer[4096];
  // Reads until end of file; EINTR retries, and any other error ends the read with what has come
  // so far.
  for (ssize_t count; (count = read(channel, buffer, sizeof buffer)) != 0;) {
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) break;
    contents.append(buffer, static_cast<size_t>(count));
  }
  return contents;
}

// The text of the last line with this mark, or nothing.
std::string lastMarked(const std::string& messages, char mark) {
  std::string found;
  size_t start = 0;
  // Only lines ended by a newline are looked at, so text cut off after the last newline is
  // ignored.
  for (size_t end; (end = messages.find('\n', start)) != std::string::npos; start = end + 1) {
    if (messages[start] == mark) found = messages.substr(start + 1, end - start - 1);
  }
  return found;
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

void IsolatedCheck::run(const std::function<void(IsolatedCheck&)>& check) {
  int channel[2];
  if (pipe(channel) != 0) throw CheckFailure(std::string("cannot make a pipe: ") + strerror(errno));
  // Flushed before fork, so that output still buffered is not written a second time by the child.
  fflush(stdout);
  fflush(stderr);
  pid_t child = fork();
  if (child < 0) throw CheckFailure(std::string("cannot start a child process: ") + strerror(errno));
  // This branch never returns, because runChild ends the child through _exit.
  if (child == 0) {
    close(channel[0]);
    IsolatedCheck isolated(channel[1]);
    runChild(channel[1], check, isolated);
  }
  // The parent closes its own write end; otherwise read would never see end of file once the child
  // is gone.
  close(channel[1]);
  std::string messages = readAll(channel[0]);
  close(channel[0]);
  int status = 0;
  // Retries while the wait is interrupted by a signal.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
  // A check that threw also exits with code 1, so its own message comes before any report of a
  // crash.
  std::string failure = lastMarked(messages, failureMark);
  if (!failure.empty()) throw CheckFailure(failure);
  std::string how = WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : "exit code " + std::to_string(WEXITSTATUS(status));
  std::string step = lastMarked(messages, stepMark);
  throw CheckFailure("the module crashed" + (step.empty() ? "" : " at " + step) + " (" + how + ")");
}

void IsolatedCheck::step(const std::string& what) { send(channel_, stepMark, what); }
