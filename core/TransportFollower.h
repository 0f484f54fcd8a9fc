#pragma once
#include <cstdint>
#include <optional>

#include "core/Transport.h"

// What one position message from the host (an LV2 time:Position, a JACK transport query) says, in the host's own beats (the note value of
// `beatUnit`), each field present or not.
struct PositionMessage {
  std::optional<double> beatsPerMinute;
  std::optional<double> beatUnit;
  // The running beat, or the bar, the beat within it and the bar's length.
  std::optional<double> beat;
  std::optional<double> bar;
  std::optional<double> barBeat;
  std::optional<double> beatsPerBar;
  // 0 stopped, 1 playing.
  std::optional<double> speed;
  // Whether the host jumped here, from a host that says where it stands at every block itself (a Qpx
  // host's time info). Such a message is taken as given, for its block alone: the LFO realigns when
  // the host says it jumped and only then, and a block without one has no transport.
  std::optional<bool> jumped;
};

// The host's transport as the processing follows it, from the host's occasional position messages:
// between messages the position moves on with the tempo and speed the host last sent. The LFO is
// told to realign on the first usable message, on a transport start and on a jump, never on a
// message that only confirms where the position already is (some hosts send one every block).
class TransportFollower {
 public:
  explicit TransportFollower(double sampleRate) : sampleRate_(sampleRate) {}

  // A field the message lacks keeps its last value.
  void receive(const PositionMessage& message);
  // Where the transport is at the next frame; null while no usable tempo and position are known
  // (none yet, or non-finite or absurd ones).
  const Transport* transport();
  // The frames just processed; a synchronised block has taken any pending realignment.
  void played(int32_t frames, bool synchronised);

 private:
  void take(const PositionMessage& message, double position);

  double extrapolatedPosition() const;
  bool usable(double position) const;
  std::optional<double> messagePosition(const PositionMessage& message) const;

  double sampleRate_;
  double quartersPerBeat_ = 1.0;
  double tempoQuarters_ = 0.0;
  double speed_ = 1.0;
  bool known_ = false;
  // The position at the last anchor and the frames played since.
  double anchorQuarters_ = 0.0;
  int64_t framesSinceAnchor_ = 0;
  bool realign_ = false;
  // The last message said where the host stands for this block alone.
  bool stated_ = false;
  Transport current_{};
};
