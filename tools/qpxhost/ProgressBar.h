#pragma once
#include <chrono>
#include <cstdint>

// A progress bar on stderr, drawn only when stderr is a terminal and the work has taken longer than
// a second, so quick renders and logs stay clean.
class ProgressBar {
 public:
  explicit ProgressBar(int64_t total);
  ~ProgressBar();

  void update(int64_t done);

 private:
  using Clock = std::chrono::steady_clock;

  int64_t total_;
  bool toTerminal_;
  bool shown_ = false;
  Clock::time_point started_ = Clock::now();
  Clock::time_point lastDrawn_{};
};
