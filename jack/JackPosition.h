#pragma once
#include <jack/transport.h>

#include <optional>

#include "core/TransportFollower.h"

// What a JACK transport query says about the position, as the transport follower reads it: only a
// position with bar, beat and tick (which a timebase master gives) has a tempo for the LFO to
// follow; without one the LFO runs free. JACK counts bars and beats from 1, the follower from 0.
std::optional<PositionMessage> positionMessageOf(const jack_position_t& position, jack_transport_state_t state);
