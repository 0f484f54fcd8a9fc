#pragma once
#include <cstdint>
#include <cstring>

#include "core/Parameters.h"
#include "core/Transport.h"
#include "core/dsp/CombLine.h"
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

  // The last inputs of a pure function of two floats and what it gave: a filter that stands still,
  // or the second channel of a mono sweep, takes the same bits again without the sines. Inputs are
  // compared bit for bit, so a zero of the other sign or a NaN is computed anew.
  class Memo {
   public:
    template <typename Function>
    float of(float a, float b, Function function) {
      uint32_t bitsA = bitsOf(a), bitsB = bitsOf(b);
      if (!known_ || bitsA != a_ || bitsB != b_) {
        known_ = true;
        a_ = bitsA;
        b_ = bitsB;
        result_ = function(a, b);
      }
      return result_;
    }

   private:
    static uint32_t bitsOf(float value) {
      uint32_t bits;
      std::memcpy(&bits, &value, sizeof bits);
      return bits;
    }
    bool known_ = false;
    uint32_t a_ = 0, b_ = 0;
    float result_ = 0.0f;
  };

  void tuneFilters(const float (&values)[ParamCount], float sampleRate);
  template <OutputMode mode>
  void runFrames(const BlockSettings& block, const float* const* inputs, float* const* outputs, int32_t frames);

  Lfo lfo_;
  StateVariableFilter filters_[2];
  CombLine comb_;
  Memo sweptCentre_;
  Memo tuning_;
  // A tiny offset of alternating sign added to the input keeps the filters' state out of the
  // denormal range in silence.
  float denormalGuard_;
};
