#pragma once
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

// What a check throws when the module misbehaves; the text says how, for the report line.
class CheckFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One line per check on stdout, and a summary line at the end.
class ValidationReport {
 public:
  // Runs a check; it passes unless it throws.
  void run(const std::string& name, const std::function<void()>& check);
  void skip(const std::string& name, const std::string& reason);
  bool anyFailed() const { return failed_ > 0; }
  // Prints the summary and returns the exit code.
  int finish(uint32_t seed);

 private:
  int passed_ = 0;
  int failed_ = 0;
  int skipped_ = 0;
};
