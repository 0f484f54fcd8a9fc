// How long the editor takes to come up and to follow a parameter: attach plus the first full paint
// of the panel, one knob's idle refresh after its parameter moved, and an idle with nothing changed. Runs on the backend of the
// build (the in-memory display natively, GDI under Windows) and prints microseconds per operation,
// and each figure as a ratio to its floor measured in the same run: copying the pixels that
// operation changes once, row by row, which no way of drawing them can beat. The same again with the
// editor at twice the density, against floors of the twice as large blocks.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "editor/PanelLayout.h"
#include "editor/PluginEditor.h"
#include "effect/PluginEffect.h"
#include "plugin/Opcodes.h"
#include "tests/toolkit/TestParentWindow.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int32_t rounds = 15;
constexpr int32_t opensPerRound = 20;
constexpr int32_t refreshesPerRound = 200;
constexpr int32_t copiesPerRound = 20000;
constexpr int32_t quietIdlesPerRound = 2000;
constexpr double quietIdleGoalMicros = 10.0;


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

// Copies each block row by row from one buffer of the panel's device size into another; the copies
// go through a volatile read so that the compiler cannot drop them.
class PixelCopyFloor {
 public:
  explicit PixelCopyFloor(Block panelBlock)
      : rowLength_(panelBlock.width),
        source_(static_cast<size_t>(panelBlock.width) * static_cast<size_t>(panelBlock.height), 0x00336699u),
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
      size_t row = static_cast<size_t>(y) * static_cast<size_t>(rowLength_);
      std::memcpy(&dest_[row], &source_[row], static_cast<size_t>(block.width) * sizeof(uint32_t));
    }
  }

  int32_t rowLength_;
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

// The host's idle with nothing changed, as a panel left open all evening hears it many times a
// second, with the host's window delivering what paints wait (none should).
double quietIdle(PluginEffect& effect, TestParentWindow& parent) {
  auto* editor = static_cast<PluginEditor*>(effect.editor());
  Clock::time_point start = Clock::now();
  for (int32_t i = 0; i < quietIdlesPerRound; i++) {
    editor->idleTick();
    parent.deliverPaints();
  }
  return microsecondsSince(start, quietIdlesPerRound);
}

// `suffix` follows each ratio's name, so that each scale's lines can be told apart.
void report(const char* what, const char* ratioName, const char* suffix, double micros, double floorMicros) {
  std::printf("%-34s %10.1f us, floor %7.3f us (medians of %d rounds)\n", what, micros, floorMicros, rounds);
  std::printf("  %s%s: %.1f x floor\n", ratioName, suffix, micros / floorMicros);
}

// A block of the panel as the display at `scale` holds it.
Block blockOf(const Rect& bounds, platform::DisplayScale scale) {
  Rect onDevice = platform::deviceRect(bounds, scale);
  return {onDevice.width(), onDevice.height()};
}

Block blockOf(panel::Kind kind, int32_t parameter, platform::DisplayScale scale) {
  return blockOf(panel::find(kind, parameter)->bounds, scale);
}

// Every figure with the editor opened at `scale`; the normal scale's lines carry no suffix.
void measureAt(platform::DisplayScale scale, const char* suffix) {
  PluginEffect effect(nullptr);
  Block panelBlock = blockOf(Rect{0, 0, panel::width, panel::height}, scale);
  TestParentWindow parent(panelBlock.width, panelBlock.height, scale);
  if (platform::displayScaleOf(parent.handle()) != scale) {
    std::printf("at %gx: this backend shows editors at another scale; not measured\n", platform::scaleFactor(scale));
    return;
  }
  PixelCopyFloor floor(panelBlock);
  const std::vector<Block> wholePanel{panelBlock};
  // The blocks a knob's refresh changes: the knob and its read-out box, and for Feedback also the
  // curve display, whose colour follows it.
  const std::vector<Block> knobAndReadout{blockOf(panel::Kind::Knob, ParamSpeed, scale),
                                          blockOf(panel::Kind::Readout, ParamSpeed, scale)};
  const std::vector<Block> feedbackBlocks{blockOf(panel::Kind::Knob, ParamFeedback, scale),
                                          blockOf(panel::Kind::Readout, ParamFeedback, scale),
                                          blockOf(panel::Kind::CurveDisplay, panel::None, scale)};
  std::vector<double> opens;
  std::vector<double> refreshes;
  std::vector<double> feedbackRefreshes;
  std::vector<double> panelFloors;
  std::vector<double> knobFloors;
  std::vector<double> feedbackFloors;
  std::vector<double> quietIdles;
  for (int32_t round = 0; round < rounds; round++) {
    opens.push_back(attachAndFirstPaint(effect, parent));
    effect.dispatch(OP_EDITOR_OPEN, 0, 0, parent.handle(), 0.0f);
    static_cast<PluginEditor*>(effect.editor())->drawNow(nullptr);
    refreshes.push_back(knobRefresh(effect, ParamSpeed));
    feedbackRefreshes.push_back(knobRefresh(effect, ParamFeedback));
    // The knob refresh's last change is shown first, so the idles that follow find nothing new.
    static_cast<PluginEditor*>(effect.editor())->idleTick();
    parent.deliverPaints();
    quietIdles.push_back(quietIdle(effect, parent));
    effect.dispatch(OP_EDITOR_CLOSE, 0, 0, nullptr, 0.0f);
    panelFloors.push_back(floor.measure(wholePanel));
    knobFloors.push_back(floor.measure(knobAndReadout));
    feedbackFloors.push_back(floor.measure(feedbackBlocks));
  }
  std::printf("at %gx:\n", platform::scaleFactor(scale));
  report("editor attach + first full paint", "attach + first paint", suffix, median(opens), median(panelFloors));
  report("one knob's idle refresh (Speed)", "knob refresh", suffix, median(refreshes), median(knobFloors));
  report("Feedback's idle refresh", "knob and curves refresh", suffix, median(feedbackRefreshes),
         median(feedbackFloors));
  std::printf("%-34s %10.3f us (median of %d rounds; goal: at most %.0f us)\n", "idle with nothing changed",
              median(quietIdles), rounds, quietIdleGoalMicros);
}

}  // namespace

int main() {
  measureAt(platform::DisplayScale::Normal, "");
  measureAt(platform::DisplayScale::Double, " at 2x");
  return 0;
}
