#pragma once
#include <cstdint>

#include "core/Parameters.h"
#include "core/Transport.h"
#include "core/dsp/CombLine.h"
#include "core/dsp/LastResult.h"
#include "core/dsp/Lfo.h"
#include "core/dsp/StateVariableFilter.h"

// How a processed sample reaches the host's buffer.
enum class OutputMode { Replace, Add };

// The effect's sound: two swept state-variable filters into a feedback comb, mixed with inverted
// polarity against the dry signal, for two channels. Nothing here allocates; a block takes the
// parameter values it is given and the host's transport, when it has one.
class Processor {
 public:
  Processor();

  // Silence in the lines and filters, the LFO restarting: what a Qpx host's resume asks for. The
  // denormal guard goes on with the sign it has, as such hosts have always heard it.
  void reset();
  // Everything as when made, the denormal guard too, so that the next block sounds bit for bit as a
  // fresh processor's: what an LV2 host's activation asks for.
  void restart();

  // Whether a block with these values follows the host's tempo, so the caller knows to ask for it.
  static bool followsTempo(const float (&values)[ParamCount]) { return isOn(values[ParamSync]); }

  // The values are read once, so a change during the block takes effect at the next one. Frames
  // of 0 or fewer touch no buffer.
  void process(const float* const* inputs, float* const* outputs, int32_t frames, const float (&values)[ParamCount],
               float sampleRate, const Transport* transport, OutputMode mode);

  const Lfo& lfo() const { return lfo_; }
  const StateVariableFilter& filter(int32_t channel) const { return filters_[channel]; }
  const CombLine& comb() const { return comb_; }

 private:
  // What the frame loop needs, derived once per block.
  struct BlockSettings {
    double step;
    float wet;
    float dry;
    float feedback;
  };

  void tuneFilters(const float (&values)[ParamCount], float sampleRate);
  template <OutputMode mode>
  void runFrames(const BlockSettings& block, const float* const* inputs, float* const* outputs, int32_t frames);

  Lfo lfo_;
  StateVariableFilter filters_[2];
  CombLine comb_;
  // A filter that stands still, or the second channel of a mono sweep, takes the last tuning again
  // without its sines.
  LastResult<float, float, float> sweptCentre_;
  LastResult<float, float, float> tuning_;
  // A tiny offset of alternating sign added to the input keeps the filters' state out of the
  // denormal range in silence.
  float denormalGuard_;
};
