#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/Parameters.h"
#include "core/Transport.h"
#include "support/Renders.h"

// What the application's chain should have played, worked out with the core's processor: a JACK
// client processes silence from its activation until the test's ports reach it, so the recording
// is what a processor gives for the input after some periods of silence. The number is found, not
// assumed: the fewest periods after which the first recorded period comes out bit for bit.

// The transport of a cycle, counted from the input's first period (silence before it is negative);
// nothing for a free-running LFO.
using TransportOfCycle = std::function<std::optional<Transport>(int64_t cycle)>;

// The values of a cycle, counted as the transport's, when they change during the run.
using ValuesOfCycle = std::function<const float*(int64_t cycle)>;

struct ChainRun {
  const float* values;  // ParamCount of them
  int32_t period;
  TransportOfCycle transportAt;
  ValuesOfCycle valuesAt;  // in place of `values` when given
};

// The input through a fresh processor after `silentPeriods` periods of silence, period by period;
// only the input's part is returned.
StereoSound coreRender(const ChainRun& run, const StereoSound& input, int64_t silentPeriods);

// The run of a chain that processed this many silent periods before the input.
using RunAfterSilence = std::function<ChainRun(int64_t silentPeriods)>;

// The silent periods before the input that give the recording's first period; nothing when no
// count up to `most` does.
std::optional<int64_t> silentPeriodsBefore(const RunAfterSilence& runAfter, const StereoSound& input,
                                           const StereoSound& recording, int64_t most);

// What a JackTestClient master told each cycle, as the transport follower makes of it: the
// recorded cycles' positions and rolling, and before them the silent periods rolling at the
// period's pace. The LFO realigns at the first silent cycle, where the application first heard the
// transport, at a start, and wherever the position is not where the last cycle's left it.
struct MasterLog {
  std::vector<uint32_t> frames;
  std::vector<double> quarters;
  std::vector<bool> rolling;
};
TransportOfCycle masterTransport(const MasterLog& log, int32_t period, int64_t silentPeriods, double beatsPerMinute);

// The input after that much silence through `qpxhost render --block PERIOD OPTIONS`, with the
// silence cut off again.
StereoSound qpxhostRenderAfterSilence(const StereoSound& input, int64_t silentFrames,
                                      const std::vector<std::string>& options);

// The transport a timebase master of JackTestClient tells at `frame`, as the follower reads it: the
// exact beat of a frame at one tick per frame, in quarters.
double quartersAtFrame(int64_t frame, double beatsPerMinute);
