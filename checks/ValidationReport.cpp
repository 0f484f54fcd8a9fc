/*
 * Prints one PASS, FAIL or SKIP line per check, flushing each at once, and keeps the counts that
 * finish() prints; a check fails only by throwing a std::exception, and any failure makes the exit
 * code 1.
 */
#include "checks/ValidationReport.h"

#include <cstdio>

void ValidationReport::run(const std::string& name, const std::function<void()>& check) {
  try {
    check();
    printf("PASS  %s\n", name.c_str());
    ++passed_;
  } catch (const std::exception& failure) {
    printf("FAIL  %s: %s\n", name.c_str(), failure.what());
    ++failed_;
  }
  fflush(stdout);
}

void ValidationReport::skip(const std::string& name, const std::string& reason) {
  printf("SKIP  %s: %s\n", name.c_str(), reason.c_str());
  ++skipped_;
  fflush(stdout);
}

int ValidationReport::finish(uint32_t seed) {
  printf("%s: %d passed, %d failed, %d skipped (--seed %u repeats this run)\n", failed_ ? "FAILED" : "passed", passed_,
         failed_, skipped_, seed);
  return failed_ ? 1 : 0;
}
