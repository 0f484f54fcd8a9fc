#pragma once
#include <cstdint>
#include <functional>
#include <string>

// Runs a check in a child process, so that a module that crashes fails the check instead of ending
// validate. The check tells where it is with step(); a crash fails it with the last step named.
class IsolatedCheck {
 public:
  // Throws CheckFailure with the check's own failure, or with the crash and the step it hit. With a
  // step limit, a child that stays in one step longer than that is killed and fails the check as a
  // hang at that step.
  static void run(const std::function<void(IsolatedCheck&)>& check, int32_t stepLimitSeconds = 0);

  void step(const std::string& what);

  // Under LeakSanitizer, throws CheckFailure when memory leaked so far: a leak is a finding of the
  // check that made it, as the child leaves through _exit, past the exit-time leak check.
  static void requireNoLeaks();

 private:
  explicit IsolatedCheck(int channel) : channel_(channel) {}

  int channel_;
};
