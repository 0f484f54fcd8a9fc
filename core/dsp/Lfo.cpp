#include "core/dsp/Lfo.h"

#include <cmath>

#include "core/NoteTable.h"
#include "core/Parameters.h"

namespace {

constexpr float stereoOffsetDegrees = 90.0f;
constexpr float degreesPerTurn = 360.0f;
constexpr double secondsPerMinute = 60.0;
constexpr float noStereoApplied = -1.0f;

// Whole turns in one step are inaudible; dropping them keeps the phase within one cycle whatever
// the rate, tempo or sample rate, where a single wrap per sample would let it run away.
double withinOneTurn(double step) { return step < 360.0 ? step : std::fmod(step, 360.0); }

// Only a sample rate far below any audio rate overflows the single-precision step; the LFO then
// stands still.
double freeRunningStep(float speed, float sampleRate) {
  double step = speedHertz(speed) * (degreesPerTurn / sampleRate);
  return std::isfinite(step) ? withinOneTurn(step) : 0.0;
}

}  // namespace

// Degrees per sample: a turn per note of `beats` quarters at tempoBpm quarters a minute.
Lfo::NoteStep Lfo::noteStep(float speed, double tempoBpm, float sampleRate) {
  float beats = noteTable[noteIndexForSpeed(speed)].beats;
  return {beats, tempoBpm * (fullTurn / secondsPerMinute) / (beats * sampleRate)};
}

const Transport* usableTransport(const Transport* transport) {
  if (transport == nullptr) return nullptr;
  if (!std::isfinite(transport->tempoBpm) || !(transport->tempoBpm > 0.0)) return nullptr;
  if (!std::isfinite(transport->positionQuarters)) return nullptr;
  return transport;
}

void Lfo::reset() {
  phase_[0] = phase_[1] = 0.0f;
  appliedStereo_ = noStereoApplied;
  restart_ = true;
}

double Lfo::blockStep(float speed, bool synchronised, const Transport* transport, float sampleRate) {
  const Transport* usable = synchronised ? usableTransport(transport) : nullptr;
  if (usable != nullptr) {
    NoteStep note = noteStep_.of(noteStep, speed, usable->tempoBpm, sampleRate);
    double notes = usable->positionQuarters / note.beats;
    if (std::isfinite(note.step) && std::isfinite(notes)) {
      follow(*usable, notes);
      return withinOneTurn(note.step);
    }
  }
  return freeStep_.of(freeRunningStep, speed, sampleRate);
}

// Realigns the phase to the host's position, in notes, when the host jumped or the effect restarted.
void Lfo::follow(const Transport& transport, double notes) {
  bool aligns = transport.jumped || restart_ || lastPosition_ > transport.positionQuarters;
  if (aligns) {
    phase_[0] = static_cast<float>((notes - std::trunc(notes)) * fullTurn);
    appliedStereo_ = noStereoApplied;
    restart_ = false;
  }
  lastPosition_ = transport.positionQuarters;
}

void Lfo::applyStereo(float monoStereo) {
  if (monoStereo == appliedStereo_) return;
  appliedStereo_ = monoStereo;
  phase_[1] = isOn(monoStereo) ? phase_[0] + stereoOffsetDegrees : phase_[0];
}
