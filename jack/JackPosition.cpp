/*
 * Converts one JACK transport query into a zero-based PositionMessage.
 */
#include "jack/JackPosition.h"

std::optional<PositionMessage> positionMessageOf(const jack_position_t& position, jack_transport_state_t state) {
  // A tick count of zero would make the division below meaningless.
  if ((position.valid & JackPositionBBT) == 0 || position.ticks_per_beat <= 0.0) return std::nullopt;
  PositionMessage message;
  message.beatsPerMinute = position.beats_per_minute;
  message.beatUnit = position.beat_type;
  message.beatsPerBar = position.beats_per_bar;
  message.bar = static_cast<double>(position.bar) - 1.0;
  // For example, beat 3 with tick 960 of 1920 per beat gives 2.5.
  message.barBeat = static_cast<double>(position.beat) - 1.0 + static_cast<double>(position.tick) / position.ticks_per_beat;
  // Any state other than rolling counts as stopped.
  message.speed = state == JackTransportRolling ? 1.0 : 0.0;
  return message;
}
