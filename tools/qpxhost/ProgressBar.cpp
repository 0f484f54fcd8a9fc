/*
 * Draws a 40-cell bar with percent and elapsed seconds on stderr, only on a terminal, from one
 * quiet second on and at most every 100 ms; the destructor clears the line if it was ever drawn.
 */
#include "ProgressBar.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

constexpr int barWidth = 40;
constexpr auto quietPeriod = std::chrono::seconds(1);
constexpr auto redrawPeriod = std::chrono::milliseconds(100);

}  // namespace

ProgressBar::ProgressBar(int64_t total) : total_(total > 0 ? total : 1), toTerminal_(isatty(STDERR_FILENO) != 0) {}

ProgressBar::~ProgressBar() {
  if (shown_) fprintf(stderr, "\r\033[K");
}

void ProgressBar::update(int64_t done) {
  if (!toTerminal_) return;
  Clock::time_point now = Clock::now();
  if (now - started_ < quietPeriod || now - lastDrawn_ < redrawPeriod) return;
  lastDrawn_ = now;
  shown_ = true;
  // total_ is at least 1, so the division never divides by zero; done 500 of 1000 gives 0.5, fills
  // 20 cells and prints 50%.
  double fraction = static_cast<double>(done) / static_cast<double>(total_);
  int filled = static_cast<int>(fraction * barWidth);
  double seconds = std::chrono::duration<double>(now - started_).count();
  fprintf(stderr, "\r[%s%s] %3d%%  %.1f s", std::string(static_cast<size_t>(filled), '#').c_str(),
          std::string(static_cast<size_t>(barWidth - filled), '.').c_str(), static_cast<int>(fraction * 100.0),
          seconds);
  fflush(stderr);
}
