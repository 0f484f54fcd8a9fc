#pragma once
#include <cstdint>

#include "core/Transport.h"
#include "core/dsp/LastResult.h"

// The sweep's two phases in degrees, the right channel's a quarter turn ahead in stereo. It runs
// free at the Speed's rate or, synchronised, one cycle per note value of the host's tempo, aligned
// to the host's position whenever the host jumps or the effect restarts.
class Lfo {
 public:
  void reset();

  // Degrees per sample for the block; a synchronised block may also realign the phase to the
  // transport. Without a usable transport, or with one whose step or count of notes overflows, it
  // runs free.
  double blockStep(float speed, bool synchronised, const Transport* transport, float sampleRate);
  // Mono runs both channels at one phase; a change of the setting takes the right channel along.
  void applyStereo(float monoStereo);

  float phase(int32_t channel) const { return phase_[channel]; }

  // A synchronised block's note length in quarters and its step in degrees per sample.
  struct NoteStep {
    float beats;
    double step;
  };

  // The phase sum is compared in double before it is rounded back to the stored single.
  void advance(double step) {
    phase_[0] = advanced(phase_[0], step);
    phase_[1] = advanced(phase_[1], step);
  }

 private:
  static constexpr double fullTurn = 360.0;

  static float advanced(float phase, double step) {
    double sum = phase + step;
    if (sum >= fullTurn) sum -= fullTurn;
    return static_cast<float>(sum);
  }
  void follow(const Transport& transport, double notes);
  static NoteStep noteStep(float speed, double tempoBpm, float sampleRate);

  float phase_[2] = {0.0f, 0.0f};
  // The Mono/Stereo value the right phase was set for; none after a reset or a realignment.
  float appliedStereo_ = -1.0f;
  bool restart_ = true;
  double lastPosition_ = 0.0;
  // The steps of the last block's speed, tempo and rate: the same again at the next block, mostly.
  LastResult<NoteStep, float, double, float> noteStep_;
  LastResult<double, float, float> freeStep_;
};
