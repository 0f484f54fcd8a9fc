// How long the editor takes to come up and to follow a parameter: attach plus the first full paint
// of the panel, and one knob's idle refresh after its parameter moved. Runs on the backend of the
// build (the in-memory display natively, GDI under Windows) and prints microseconds per operation,
// and each figure as a ratio to its floor measured in the same run: copying the pixels that
// operation changes once, row by row, which no way of drawing them can beat.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "TestParentWindow.h"
#include "editor/PanelLayout.h"
#include "editor/PluginEditor.h"
#include "effect/PluginEffect.h"
#include "plugin/Opcodes.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int32_t rounds = 15;
constexpr int32_t opensPerRound = 20;
constexpr int32_t refreshesPerRound = 200;
constexpr int32_t copiesPerRound = 20000;


double microsecondsSince(Clock::time_point start, int32_t operations) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / operations;
}

double median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

struct Block {
  int32_t width;
  int32_t height;
};

// Copies each block row by row from one panel-sized buffer into another; the copies go through a
// volatile read so that the compiler cannot drop them.
class PixelCopyFloor {
 public:
  PixelCopyFloor()
      : source_(static_cast<size_t>(panel::width * panel::height), 0x00336699u),
        dest_(source_.size()) {}

  double measure(const std::vector<Block>& blocks) {
    Clock::time_point start = Clock::now();
    for (int32_t i = 0; i < copiesPerRound; i++) {
      for (const Block& block : blocks) copy(block);
      sink_ = dest_[static_cast<size_t>(i) % dest_.size()];
    }
    return microsecondsSince(start, copiesPerRound);
  }

 private:
  void copy(const Block& block) {
    for (int32_t y = 0; y < block.height; y++) {
      size_t row = static_cast<size_t>(y * panel::width);
      std::memcpy(&dest_[row], &source_[row], static_cast<size_t>(block.width) * sizeof(uint32_t));
    }
  }

  std::vector<uint32_t> source_;
  std::vector<uint32_t> dest_;
  volatile uint32_t sink_ = 0;
};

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

double knobRefresh(PluginEffect& effect, int32_t parameter) {
  Clock::time_point start = Clock::now();
  for (int32_t i = 0; i < refreshesPerRound; i++) {
    effect.setParamValue(parameter, static_cast<float>(i % 64) / 63.0f);
    static_cast<PluginEditor*>(effect.editor())->idleTick();
  }
  return microsecondsSince(start, refreshesPerRound);
}

void report(const char* what, const char* ratioName, double micros, double floorMicros) {
  std::printf("%-34s %10.1f us, floor %7.3f us (medians of %d rounds)\n", what, micros, floorMicros, rounds);
  std::printf("  %s: %.1f x floor\n", ratioName, micros / floorMicros);
}

}  // namespace

Block blockOf(panel::Kind kind, int32_t parameter) {
  Rect bounds = panel::find(kind, parameter)->bounds;
  return {bounds.width(), bounds.height()};
}

int main() {
  PluginEffect effect(nullptr);
  TestParentWindow parent(panel::width, panel::height);
  PixelCopyFloor floor;
  const std::vector<Block> wholePanel{{panel::width, panel::height}};
  // The blocks a knob's refresh changes: the knob and its read-out box, and for Feedback also the
  // curve display, whose colour follows it.
  const std::vector<Block> knobAndReadout{blockOf(panel::Kind::Knob, ParamSpeed), blockOf(panel::Kind::Readout, ParamSpeed)};
  const std::vector<Block> feedbackBlocks{
      blockOf(panel::Kind::Knob, ParamFeedback), blockOf(panel::Kind::Readout, ParamFeedback),
      blockOf(panel::Kind::CurveDisplay, panel::None)};
  std::vector<double> opens;
  std::vector<double> refreshes;
  std::vector<double> feedbackRefreshes;
  std::vector<double> panelFloors;
  std::vector<double> knobFloors;
  std::vector<double> feedbackFloors;
  for (int32_t round = 0; round < rounds; round++) {
    opens.push_back(attachAndFirstPaint(effect, parent));
    effect.dispatch(OP_EDITOR_OPEN, 0, 0, parent.handle(), 0.0f);
    static_cast<PluginEditor*>(effect.editor())->drawNow(nullptr);
    refreshes.push_back(knobRefresh(effect, ParamSpeed));
    feedbackRefreshes.push_back(knobRefresh(effect, ParamFeedback));
    effect.dispatch(OP_EDITOR_CLOSE, 0, 0, nullptr, 0.0f);
    panelFloors.push_back(floor.measure(wholePanel));
    knobFloors.push_back(floor.measure(knobAndReadout));
    feedbackFloors.push_back(floor.measure(feedbackBlocks));
  }
  report("editor attach + first full paint", "attach + first paint", median(opens), median(panelFloors));
  report("one knob's idle refresh (Speed)", "knob refresh", median(refreshes), median(knobFloors));
  report("Feedback's idle refresh", "knob and curves refresh", median(feedbackRefreshes), median(feedbackFloors));
  return 0;
}
