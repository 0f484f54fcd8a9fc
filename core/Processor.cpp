#include "core/Processor.h"

#include "core/Sine.h"

namespace {

constexpr double pi = 3.141592653589793;
constexpr double radiansPerDegree = 0.017453292519943295;
constexpr float initialDenormalGuard = 1e-7f;
// Sharpness 1 centres the filter at 5 kHz.
constexpr float highestCentreHz = 5000.0f;
// The filter's tuning adds this to the centre, so Sharpness 0 still rings.
constexpr float centreOffsetHz = 500.0f;
// Feedback 1 returns nine tenths of the echo, so the comb always decays.
constexpr float feedbackScale = 0.9f;

// The filter is stable only while 2·sin(π·fc/fs) stays below about 1.73 (fc/fs below about a
// third), and near that bound it resonates at the Nyquist frequency instead of at fc. The angle
// stops at fc/fs = 1/4, the highest centre the filter reaches at 22.05 kHz, where it still peaks as
// a band-pass: at lower sample rates the sweep flattens at the top, at 22.05 kHz and above nothing
// changes.
constexpr double highestTuningAngle = pi / 4.0;

float sweptCentre(float centre, float phaseDegrees) {
  return static_cast<float>(centre * (portableSine(phaseDegrees * radiansPerDegree) + 1.0) * 0.5);
}

float filterTuning(float centre, float sampleRate) {
  double angle = (centre + centreOffsetHz) * pi / sampleRate;
  return static_cast<float>(2.0 * portableSine(angle < highestTuningAngle ? angle : highestTuningAngle));
}

template <OutputMode mode>
void writeOutput(float& out, float y) {
  if constexpr (mode == OutputMode::Add) {
    out += y;
  } else {
    out = y;
  }
}

}  // namespace

Processor::Processor() { restart(); }

void Processor::restart() {
  reset();
  denormalGuard_ = initialDenormalGuard;
}

void Processor::reset() {
  comb_.reset();
  lfo_.reset();
  for (StateVariableFilter& filter : filters_) filter.reset();
}

// The sines are taken once per block, from the phases at its start.
void Processor::tuneFilters(const float (&values)[ParamCount], float sampleRate) {
  float centre = values[ParamSharpness] * highestCentreHz;
  bool sweeps = (values[ParamSpeed] > 0.0f || isOn(values[ParamSync])) && isOn(values[ParamEnableSpeed]);
  for (int32_t k = 0; k < 2; ++k) {
    float ck = sweeps ? sweptCentre_.of(sweptCentre, centre, lfo_.phase(k)) : centre;
    filters_[k].tune(tuning_.of(filterTuning, ck, sampleRate));
  }
}

void Processor::process(const float* const* inputs, float* const* outputs, int32_t frames,
                        const float (&values)[ParamCount], float sampleRate, const Transport* transport,
                        OutputMode mode) {
  BlockSettings block;
  block.step = lfo_.blockStep(values[ParamSpeed], followsTempo(values), transport, sampleRate);
  lfo_.applyStereo(values[ParamMonoStereo]);
  tuneFilters(values, sampleRate);
  float level = values[ParamOutputLevel];
  float mix = values[ParamMixLevel];
  block.wet = level * mix;
  block.dry = (1.0f - mix) * level;
  block.feedback = values[ParamFeedback] * feedbackScale;
  comb_.applyTone(values[ParamTone]);

  if (frames <= 0) return;
  if (mode == OutputMode::Add) {
    runFrames<OutputMode::Add>(block, inputs, outputs, frames);
  } else {
    runFrames<OutputMode::Replace>(block, inputs, outputs, frames);
  }
}

// The two channels run side by side, so the filters' two independent recursions overlap; the state
// lives in locals for the block and goes back to the members at its end.
template <OutputMode mode>
void Processor::runFrames(const BlockSettings& block, const float* const* inputs, float* const* outputs,
                          int32_t frames) {
  const float* in0 = inputs[0];
  const float* in1 = inputs[1];
  float* out0 = outputs[0];
  float* out1 = outputs[1];
  const float wet = block.wet, dry = block.dry, feedback = block.feedback;
  const double step = block.step;
  Lfo lfo = lfo_;
  StateVariableFilter left = filters_[0], right = filters_[1];
  float guard = denormalGuard_;

  for (int32_t i = 0; i < frames; ++i) {
    float x0 = in0[i] + guard;
    float x1 = in1[i] + guard;
    guard = -guard;
    lfo.advance(step);

    float band0 = left.process(x0);
    float band1 = right.process(x1);
    float d0 = comb_.echo(0);
    float d1 = comb_.echo(1);
    comb_.feed(band0 + feedback * d0, band1 + feedback * d1);

    writeOutput<mode>(out0[i], x0 * dry - d0 * wet);
    writeOutput<mode>(out1[i], x1 * dry - d1 * wet);
  }

  lfo_ = lfo;
  filters_[0] = left;
  filters_[1] = right;
  denormalGuard_ = guard;
}
