/*
 * Works out what a chain of the core processor should play, by running a fresh Processor period by
 * period over silence and then the zero-padded input. renderFrames is shared: coreRender asks it
 * for the whole input, while silentPeriodsBefore asks for only the first period at each silence
 * count from zero upward, until one matches the recording bit for bit. processCycle takes each
 * cycle's values and transport from the ChainRun, with silent cycles numbered below zero.
 * masterTransport rebuilds, from a timebase master's log, the transport a follower would report,
 * flagging jumps. qpxhostRenderAfterSilence puts zeros before the input, renders it through
 * qpxhost and cuts them off again.
 */
#include "ChainReference.h"

#include <algorithm>
#include <cmath>

#include "core/Processor.h"
#include "support/DummyJackServer.h"

namespace {

constexpr double secondsPerMinute = 60.0;
constexpr int64_t beatsPerBar = 4;

void processCycle(Processor& processor, const ChainRun& run, const float* const* in, float* const* out,
                  int64_t cycle) {
  float values[ParamCount];
  // When `valuesAt` is set it overrides `values`; either way the array is copied, so process works
  // on this cycle's own copy.
  const float* source = run.valuesAt ? run.valuesAt(cycle) : run.values;
  std::copy(source, source + ParamCount, values);
  std::optional<Transport> transport = run.transportAt ? run.transportAt(cycle) : std::nullopt;
  processor.process(in, out, run.period, values, DummyJackServer::sampleRate, transport ? &*transport : nullptr,
                    OutputMode::Replace);
}

// Silence, then as much of the input as `frames` holds (whole periods, the last one padded).
StereoSound renderFrames(const ChainRun& run, const StereoSound& input, int64_t silentPeriods, int64_t frames) {
  Processor processor;
  // Outputs of the silent cycles go to scratch and are dropped; only the processor's inner state
  // carries on.
  std::vector<float> silence(static_cast<size_t>(run.period), 0.0f), scratch[2];
  scratch[0].resize(silence.size());
  scratch[1].resize(silence.size());
  // Silent cycles run from -silentPeriods to -1, so transportAt and valuesAt see negative numbers
  // for them.
  for (int64_t cycle = -silentPeriods; cycle < 0; ++cycle) {
    const float* in[2] = {silence.data(), silence.data()};
    float* out[2] = {scratch[0].data(), scratch[1].data()};
    processCycle(processor, run, in, out, cycle);
  }
  // Rounds up: with 100 frames and a period of 64, 2 cycles run over 128 zero-padded frames, and
  // the output is cut back to 100 below.
  int64_t cycles = (frames + run.period - 1) / run.period;
  StereoSound padded{input.left, input.right};
  padded.left.resize(static_cast<size_t>(cycles * run.period));
  padded.right.resize(padded.left.size());
  StereoSound output{std::vector<float>(padded.left.size()), std::vector<float>(padded.left.size())};
  for (int64_t cycle = 0; cycle < cycles; ++cycle) {
    size_t at = static_cast<size_t>(cycle * run.period);
    const float* in[2] = {padded.left.data() + at, padded.right.data() + at};
    float* out[2] = {output.left.data() + at, output.right.data() + at};
    processCycle(processor, run, in, out, cycle);
  }
  output.left.resize(static_cast<size_t>(frames));
  output.right.resize(static_cast<size_t>(frames));
  return output;
}

}  // namespace

StereoSound coreRender(const ChainRun& run, const StereoSound& input, int64_t silentPeriods) {
  return renderFrames(run, input, silentPeriods, static_cast<int64_t>(input.left.size()));
}

std::optional<int64_t> silentPeriodsBefore(const RunAfterSilence& runAfter, const StereoSound& input,
                                           const StereoSound& recording, int64_t most) {
  // Counts up from zero and returns the first match, so the result is the fewest silent periods
  // that fit.
  for (int64_t periods = 0; periods <= most; ++periods) {
    ChainRun run = runAfter(periods);
    StereoSound first{std::vector<float>(recording.left.begin(), recording.left.begin() + run.period),
                      std::vector<float>(recording.right.begin(), recording.right.begin() + run.period)};
    // Renders a single period: the first period of the input after `periods` silent ones.
    StereoSound candidate = renderFrames(run, input, periods, run.period);
    if (candidate.left == first.left && candidate.right == first.right) return periods;
  }
  return std::nullopt;
}

StereoSound qpxhostRenderAfterSilence(const StereoSound& input, int64_t silentFrames,
                                      const std::vector<std::string>& options) {
  StereoSound longer{std::vector<float>(static_cast<size_t>(silentFrames), 0.0f),
                     std::vector<float>(static_cast<size_t>(silentFrames), 0.0f)};
  longer.left.insert(longer.left.end(), input.left.begin(), input.left.end());
  longer.right.insert(longer.right.end(), input.right.begin(), input.right.end());
  StereoSound rendered = qpxhostRender(longer, options);
  // Cutting the same number of frames lines the rendering up with the input's first frame again.
  rendered.left.erase(rendered.left.begin(), rendered.left.begin() + silentFrames);
  rendered.right.erase(rendered.right.begin(), rendered.right.begin() + silentFrames);
  return rendered;
}

TransportOfCycle masterTransport(const MasterLog& log, int32_t period, int64_t silentPeriods, double beatsPerMinute) {
  // Quarters one period moves at this tempo: period frames times beats per minute, divided by 60
  // and by the sample rate.
  double quartersPerPeriod = period * beatsPerMinute / secondsPerMinute / DummyJackServer::sampleRate;
  // `[=]` copies the log into the function, so the result can outlive the log it was given.
  return [=](int64_t cycle) {
    auto quartersOf = [&](int64_t c) {
      // Silent cycles are counted back from the first logged frame: cycle -2 reads the frame two
      // periods before it.
      return c < 0 ? quartersAtFrame(static_cast<int64_t>(log.frames.front()) + c * period, beatsPerMinute)
                   : log.quarters[static_cast<size_t>(c)];
    };
    // Silent cycles count as rolling.
    auto rolling = [&](int64_t c) { return c < 0 || log.rolling[static_cast<size_t>(c)]; };
    bool jumped = cycle == -silentPeriods;
    if (!jumped) {
      double expected = quartersOf(cycle - 1) + (rolling(cycle - 1) ? quartersPerPeriod : 0.0);
      // A jump is a start of rolling, or a position more than half a period away from where the
      // last cycle left it: with 0.1 quarters per period and 4.0 last time while rolling, 4.14 is
      // no jump and 4.16 is one.
      jumped = (rolling(cycle) && !rolling(cycle - 1)) || std::fabs(quartersOf(cycle) - expected) > quartersPerPeriod / 2;
    }
    return std::optional<Transport>(Transport{beatsPerMinute, quartersOf(cycle), jumped});
  };
}

// As the follower reads the master's bar, beat and tick: (bar x beats per bar + beat in the bar).
double quartersAtFrame(int64_t frame, double beatsPerMinute) {
  double framesPerBeat = DummyJackServer::sampleRate * secondsPerMinute / beatsPerMinute;
  // floor rather than truncation keeps a frame before zero in the beat before zero.
  auto beats = static_cast<int64_t>(std::floor(static_cast<double>(frame) / framesPerBeat));
  double tick = static_cast<double>(frame) - static_cast<double>(beats) * framesPerBeat;
  // Integer division and remainder rebuild the beat count (beats 9 give bar 2 and beat 1 of the
  // bar), so a frame halfway through beat 9 gives 9.5.
  double bar = static_cast<double>(beats / beatsPerBar);
  double barBeat = static_cast<double>(beats % beatsPerBar) + tick / framesPerBeat;
  return bar * static_cast<double>(beatsPerBar) + barBeat;
}
