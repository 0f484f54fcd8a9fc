// How long the editor takes to come up and to follow a parameter: attach plus the first full paint
// of the panel, and one knob's idle refresh after its parameter moved. Runs on the backend of the
// build (the in-memory display natively, GDI under Windows) and prints microseconds per operation.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "TestParentWindow.h"
#include "editor/PluginEditor.h"
#include "effect/PluginEffect.h"
#include "plugin/Opcodes.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int32_t rounds = 15;
constexpr int32_t opensPerRound = 20;
constexpr int32_t refreshesPerRound = 200;

double microsecondsSince(Clock::time_point start, int32_t operations) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / operations;
}

double median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

double attachAndFirstPaint(PluginEffect& effect, TestParentWindow& parent) {
  double total = 0.0;
  for (int32_t i = 0; i < opensPerRound; i++) {
    Clock::time_point start = Clock::now();
    effect.dispatch(OP_EDITOR_OPEN, 0, 0, parent.handle(), 0.0f);
    static_cast<PluginEditor*>(effect.editor())->drawNow(nullptr);
    total += microsecondsSince(start, 1);
    effect.dispatch(OP_EDITOR_CLOSE, 0, 0, nullptr, 0.0f);
  }
  return total / opensPerRound;
}

double knobRefresh(PluginEffect& effect) {
  Clock::time_point start = Clock::now();
  for (int32_t i = 0; i < refreshesPerRound; i++) {
    effect.setParamValue(ParamFeedback, static_cast<float>(i % 64) / 63.0f);
    static_cast<PluginEditor*>(effect.editor())->idleTick();
  }
  return microsecondsSince(start, refreshesPerRound);
}

}  // namespace

int main() {
  PluginEffect effect(nullptr);
  TestParentWindow parent(panel::width, panel::height);
  std::vector<double> opens;
  std::vector<double> refreshes;
  for (int32_t round = 0; round < rounds; round++) {
    opens.push_back(attachAndFirstPaint(effect, parent));
    effect.dispatch(OP_EDITOR_OPEN, 0, 0, parent.handle(), 0.0f);
    static_cast<PluginEditor*>(effect.editor())->drawNow(nullptr);
    refreshes.push_back(knobRefresh(effect));
    effect.dispatch(OP_EDITOR_CLOSE, 0, 0, nullptr, 0.0f);
  }
  std::printf("editor attach + first full paint  %10.1f us (median of %d rounds)\n", median(opens), rounds);
  std::printf("one knob's idle refresh           %10.1f us (median of %d rounds)\n", median(refreshes), rounds);
  return 0;
}
