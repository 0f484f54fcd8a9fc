#include "core/TransportFollower.h"

#include <cmath>

namespace {

constexpr double secondsPerMinute = 60.0;
constexpr double quartersPerWhole = 4.0;
// A message within this much time of the extrapolated position confirms it. Hosts that send a
// bar, beat and tick round the beat to a tick (about a quarter millisecond at common resolutions).
constexpr double confirmingSeconds = 0.001;
// Beyond these the transport is not one any host plays: tempos and speeds far past music, or a
// position so far out that a block's frames barely move it.
constexpr double highestTempo = 1.0e6;
constexpr double farthestPosition = 1099511627776.0;  // 2^40 quarter notes
constexpr double fastestSpeed = 1.0e3;

}  // namespace

double TransportFollower::extrapolatedPosition() const {
  double quartersPerFrame = speed_ * tempoQuarters_ / secondsPerMinute / sampleRate_;
  return anchorQuarters_ + static_cast<double>(framesSinceAnchor_) * quartersPerFrame;
}

bool TransportFollower::usable(double position) const {
  return known_ && std::isfinite(tempoQuarters_) && tempoQuarters_ > 0.0 && tempoQuarters_ <= highestTempo &&
         std::isfinite(speed_) && std::fabs(speed_) <= fastestSpeed && std::isfinite(position) &&
         std::fabs(position) <= farthestPosition;
}

std::optional<double> TransportFollower::messagePosition(const PositionMessage& message) const {
  if (message.beat) return *message.beat * quartersPerBeat_;
  if (message.bar && message.barBeat && message.beatsPerBar) {
    return (*message.bar * *message.beatsPerBar + *message.barBeat) * quartersPerBeat_;
  }
  return std::nullopt;
}

// The host's own word is checked only as the processor checks any transport, so that a host's
// extreme tempo sounds as it always has.
void TransportFollower::take(const PositionMessage& message, double position) {
  stated_ = true;
  known_ = true;
  anchorQuarters_ = position;
  framesSinceAnchor_ = 0;
  realign_ = *message.jumped;
}

void TransportFollower::receive(const PositionMessage& message) {
  double before = extrapolatedPosition();
  bool wasUsable = usable(before);
  bool wasStopped = speed_ == 0.0;

  if (message.beatUnit) quartersPerBeat_ = quartersPerWhole / *message.beatUnit;
  if (message.beatsPerMinute) tempoQuarters_ = *message.beatsPerMinute * quartersPerBeat_;
  if (message.speed) speed_ = *message.speed;
  std::optional<double> position = messagePosition(message);
  if (message.jumped && position) return take(message, *position);
  if (position) known_ = true;

  double toleranceQuarters = confirmingSeconds * tempoQuarters_ / secondsPerMinute;
  bool started = wasStopped && speed_ != 0.0;
  bool jumped = position && !(std::fabs(*position - before) <= toleranceQuarters);
  // A confirming message keeps the extrapolation, so the position never steps back by a rounding.
  anchorQuarters_ = position && (!wasUsable || started || jumped) ? *position : before;
  framesSinceAnchor_ = 0;
  if (usable(anchorQuarters_) && (!wasUsable || started || jumped)) realign_ = true;
}

const Transport* TransportFollower::transport() {
  if (!known_) return nullptr;
  if (stated_) {
    current_ = {tempoQuarters_, anchorQuarters_, realign_};
    return &current_;
  }
  double position = extrapolatedPosition();
  if (!usable(position)) return nullptr;
  current_ = {tempoQuarters_, position, realign_};
  return &current_;
}

void TransportFollower::played(int32_t frames, bool synchronised) {
  framesSinceAnchor_ += frames;
  if (synchronised) realign_ = false;
  if (stated_) known_ = stated_ = false;
}
