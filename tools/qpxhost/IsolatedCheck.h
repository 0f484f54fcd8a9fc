#pragma once
#include <functional>
#include <string>

// Runs a check in a child process, so that a module that crashes fails the check instead of ending
// validate. The check tells where it is with step(); a crash fails it with the last step named.
class IsolatedCheck {
 public:
  // Throws CheckFailure with the check's own failure, or with the crash and the step it hit.
  static void run(const std::function<void(IsolatedCheck&)>& check);

  void step(const std::string& what);

 private:
  explicit IsolatedCheck(int channel) : channel_(channel) {}

  int channel_;
};
