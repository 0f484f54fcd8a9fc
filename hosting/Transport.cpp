#include "hosting/Transport.h"

Transport::Transport(double bpm, double startBeat, double sampleRate)
    : startBeat_(startBeat), beatsPerFrame_(bpm / 60.0 / sampleRate) {
  info_.tempoBpm = bpm;
  info_.positionQuarters = startBeat;
  info_.timeFlags = TIME_CHANGED | TIME_POSITION_VALID | TIME_TEMPO_VALID;
}

void Transport::advance(int64_t frames) {
  framesPlayed_ += frames;
  // From the start each time, so that long renders do not drift.
  info_.positionQuarters = startBeat_ + static_cast<double>(framesPlayed_) * beatsPerFrame_;
  info_.timeFlags &= ~TIME_CHANGED;
}
