#include "OutputChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "checks/OutputCanary.h"
#include "checks/ValidationReport.h"

namespace {

// The effect's gain is bounded: its band-pass peaks at about 6 and the comb's feedback of at most
// 0.9 multiplies that by up to 10, so full-scale input stays below this, while an unstable filter
// soon passes any bound.
constexpr float boundForFullScaleInput = 100.0f;

std::string text(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
  return buffer;
}

std::string frameOf(const char* symbol, uint32_t frame) { return std::string(symbol) + " frame " + std::to_string(frame); }

}  // namespace

void fillWithCanary(GuardedBuffer& buffer) {
  std::fill_n(buffer.samples(), buffer.sampleCount(), outputCanary());
}

void requireFitOutput(const char* symbol, const float* samples, uint32_t frames, bool ownBuffer, bool inputFit) {
  for (uint32_t i = 0; i < frames; ++i) {
    if (ownBuffer && isOutputCanary(samples[i])) throw CheckFailure(frameOf(symbol, i) + " was not written");
    if (!inputFit) continue;
    if (!std::isfinite(samples[i])) throw CheckFailure(frameOf(symbol, i) + " is " + text(samples[i]));
    if (std::fabs(samples[i]) >= boundForFullScaleInput) {
      throw CheckFailure(frameOf(symbol, i) + " is " + text(samples[i]) + ", past the effect's bound of " +
                         text(boundForFullScaleInput));
    }
  }
}

void requireSameAsFresh(const char* symbol, const float* samples, const float* fresh, uint32_t frames) {
  for (uint32_t i = 0; i < frames; ++i) {
    if (samples[i] == fresh[i] || (std::isnan(samples[i]) && std::isnan(fresh[i]))) continue;
    throw CheckFailure(frameOf(symbol, i) + " is " + text(samples[i]) + " where a fresh instance gives " +
                       text(fresh[i]) + ": activate kept state from before");
  }
}
