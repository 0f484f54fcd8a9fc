#include <cmath>
#include <cstring>

#include "effect/NoteTable.h"
#include "effect/PluginEffect.h"
#include "effect/Sine.h"

namespace {

constexpr double pi = 3.141592653589793;
constexpr double radiansPerDegree = 0.017453292519943295;
constexpr uint32_t delayMask = PluginEffect::delayLength - 1;
static_assert((PluginEffect::delayLength & delayMask) == 0, "delay positions wrap by masking");

// How a processed sample reaches the host's buffer; the only difference between the two entries.
struct AddToOutput {
  static void write(float& out, float y) { out += y; }
};
struct ReplaceOutput {
  static void write(float& out, float y) { out = y; }
};

// The host's tempo and position, when it delivers both in a usable form.
const HostTimeInfo* usableTimeInfo(const HostTimeInfo* info) {
  if (info == nullptr) return nullptr;
  constexpr int32_t bothValid = TIME_TEMPO_VALID | TIME_POSITION_VALID;
  if ((info->timeFlags & bothValid) != bothValid) return nullptr;
  if (!std::isfinite(info->tempoBpm) || !(info->tempoBpm > 0.0)) return nullptr;
  if (!std::isfinite(info->positionQuarters)) return nullptr;
  return info;
}

// Whole turns in one step are inaudible; dropping them keeps the phase within one cycle whatever
// the rate, tempo or sample rate, where a single wrap per sample would let it run away.
double withinOneTurn(double step) { return step < 360.0 ? step : std::fmod(step, 360.0); }

// 0.01 Hz to 10 Hz, in degrees per sample. Only a sample rate far below any audio rate overflows
// the single-precision step; the LFO then stands still.
double freeRunningStep(float speed, float sampleRate) {
  double step = (speed * 9.99f + 0.01f) * (360.0f / sampleRate);
  return std::isfinite(step) ? withinOneTurn(step) : 0.0;
}

float sweptCentre(float centre, float phaseDegrees) {
  return static_cast<float>(centre * (portableSine(phaseDegrees * radiansPerDegree) + 1.0) * 0.5);
}

// The filter is stable only while 2·sin(π·fc/fs) stays below about 1.73 (fc/fs below about a
// third), and near that bound it resonates at the Nyquist frequency instead of at fc. The angle
// stops at fc/fs = 1/4, the highest centre the filter reaches at 22.05 kHz, where it still peaks as
// a band-pass: at lower sample rates the sweep flattens at the top, at 22.05 kHz and above nothing
// changes.
constexpr double highestTuningAngle = pi / 4.0;

float filterTuning(float centre, float sampleRate) {
  double angle = (centre + 500.0f) * pi / sampleRate;
  return static_cast<float>(2.0 * portableSine(angle < highestTuningAngle ? angle : highestTuningAngle));
}

// The phase sum is compared in double before it is rounded back to the stored single.
float advancePhase(float phase, double step) {
  double sum = phase + step;
  if (sum >= 360.0) sum -= 360.0;
  return static_cast<float>(sum);
}

// What the frame loop needs, derived once per block.
struct BlockSettings {
  double step;
  float wet;
  float dry;
  float feedback;
};

// Realigns the phase to the host's position, in notes, when the host jumped or the effect restarted.
void followHost(PluginEffect& fx, const HostTimeInfo& info, double notes) {
  bool aligns = (info.timeFlags & TIME_CHANGED) != 0 || fx.lfoRestart || fx.lastPosition > info.positionQuarters;
  if (aligns) {
    fx.lfoPhase[0] = static_cast<float>((notes - std::trunc(notes)) * 360.0);
    fx.appliedStereo = -1.0f;
    fx.lfoRestart = false;
  }
  fx.lastPosition = info.positionQuarters;
}

// Degrees per sample; a synchronised block may also realign the phase to the host's position. A
// tempo or position so large that the step or the count of notes overflows runs free instead.
double lfoStep(PluginEffect& fx, const float* params, float sampleRate) {
  const HostTimeInfo* info = isOn(params[ParamSync]) ? usableTimeInfo(fx.hostTimeInfo(0x600)) : nullptr;
  if (info != nullptr) {
    float beats = noteTable[noteIndexForSpeed(params[ParamSpeed])].beats;
    double step = info->tempoBpm * 6.0 / (beats * sampleRate);
    double notes = info->positionQuarters / beats;
    if (std::isfinite(step) && std::isfinite(notes)) {
      followHost(fx, *info, notes);
      return withinOneTurn(step);
    }
  }
  return freeRunningStep(params[ParamSpeed], sampleRate);
}

void applyStereoOffset(PluginEffect& fx, float monoStereo) {
  if (monoStereo == fx.appliedStereo) return;
  fx.appliedStereo = monoStereo;
  fx.lfoPhase[1] = isOn(monoStereo) ? fx.lfoPhase[0] + 90.0f : fx.lfoPhase[0];
}

// The sines are taken once per block, from the phases at its start.
void tuneFilters(PluginEffect& fx, const float* params, float sampleRate) {
  float centre = params[ParamSharpness] * 5000.0f;
  bool sweeps = (params[ParamSpeed] > 0.0f || isOn(params[ParamSync])) && isOn(params[ParamEnableSpeed]);
  for (int k = 0; k < 2; ++k) {
    float ck = sweeps ? sweptCentre(centre, fx.lfoPhase[k]) : centre;
    fx.tuning[k] = filterTuning(ck, sampleRate);
  }
}

// 16 samples at Tone 1 to 272 at Tone 0; a new length restarts reading at the line's start.
void applyTone(PluginEffect& fx, float tone) {
  float t = 1.0f - tone;
  if (t == fx.appliedTone) return;
  fx.appliedTone = t;
  fx.delayRead = 0;
  fx.delayWrite = 16 - static_cast<int32_t>(t * -256.0f);
}

// The two channels run side by side, so the filters' two independent recursions overlap; the state
// lives in locals for the block and goes back to the object at its end.
template <typename Output>
void runFrames(PluginEffect& fx, const BlockSettings& block, float** inputs, float** outputs, int32_t frames) {
  const float* in0 = inputs[0];
  const float* in1 = inputs[1];
  float* out0 = outputs[0];
  float* out1 = outputs[1];
  float* line0 = fx.delayLine[0];
  float* line1 = fx.delayLine[1];
  const float tune0 = fx.tuning[0], tune1 = fx.tuning[1], damp = fx.damping;
  const float wet = block.wet, dry = block.dry, feedback = block.feedback;
  const double step = block.step;
  float phase0 = fx.lfoPhase[0], phase1 = fx.lfoPhase[1];
  float low0 = fx.lowState[0], low1 = fx.lowState[1];
  float band0 = fx.bandState[0], band1 = fx.bandState[1];
  float guard = fx.denormalGuard;
  // Masking keeps every access inside the lines whatever the positions hold.
  uint32_t write = static_cast<uint32_t>(fx.delayWrite) & delayMask;
  uint32_t read = static_cast<uint32_t>(fx.delayRead) & delayMask;

  for (int32_t i = 0; i < frames; ++i) {
    float x0 = in0[i] + guard;
    float x1 = in1[i] + guard;
    guard = -guard;

    phase0 = advancePhase(phase0, step);
    phase1 = advancePhase(phase1, step);

    low0 += tune0 * band0;
    low1 += tune1 * band1;
    float high0 = x0 - low0 - damp * band0;
    float high1 = x1 - low1 - damp * band1;
    band0 += tune0 * high0;
    band1 += tune1 * high1;

    // Read before write: the same as writing the band value first and adding the echo after,
    // because a delay of 16 to 272 samples never lets the two positions meet.
    float d0 = line0[read];
    float d1 = line1[read];
    line0[write] = band0 + feedback * d0;
    line1[write] = band1 + feedback * d1;
    read = (read + 1) & delayMask;
    write = (write + 1) & delayMask;

    Output::write(out0[i], x0 * dry - d0 * wet);
    Output::write(out1[i], x1 * dry - d1 * wet);
  }

  fx.lfoPhase[0] = phase0;
  fx.lfoPhase[1] = phase1;
  fx.lowState[0] = low0;
  fx.lowState[1] = low1;
  fx.bandState[0] = band0;
  fx.bandState[1] = band1;
  fx.denormalGuard = guard;
  fx.delayWrite = static_cast<int32_t>(write);
  fx.delayRead = static_cast<int32_t>(read);
}

// The parameters are read once, so a change during the block takes effect at the next one.
template <typename Output>
void processBlock(PluginEffect& fx, float** inputs, float** outputs, int32_t frames) {
  float params[ParamCount];
  memcpy(params, fx.programParams[fx.currentProgram], sizeof params);
  float fs = fx.sampleRate();

  BlockSettings block;
  block.step = lfoStep(fx, params, fs);
  applyStereoOffset(fx, params[ParamMonoStereo]);
  tuneFilters(fx, params, fs);
  float level = params[ParamOutputLevel];
  float mix = params[ParamMixLevel];
  block.wet = level * mix;
  block.dry = (1.0f - mix) * level;
  block.feedback = params[ParamFeedback] * 0.9f;
  applyTone(fx, params[ParamTone]);

  if (frames > 0) runFrames<Output>(fx, block, inputs, outputs, frames);
}

}  // namespace

void PluginEffect::onActivate() {
  delayWrite = 256;
  delayRead = 0;
  appliedTone = -1.0f;
  appliedStereo = -1.0f;
  damping = 0.2857143f;
  memset(delayLine, 0, sizeof delayLine);
  for (int k = 0; k < 2; ++k) lfoPhase[k] = lowState[k] = tuning[k] = bandState[k] = 0.0f;
  lfoRestart = true;
}

void PluginEffect::processAdding(float** inputs, float** outputs, int32_t frames) {
  processBlock<AddToOutput>(*this, inputs, outputs, frames);
}

void PluginEffect::processOverwriting(float** inputs, float** outputs, int32_t frames) {
  processBlock<ReplaceOutput>(*this, inputs, outputs, frames);
}
