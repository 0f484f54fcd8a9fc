#pragma once

// Where the host's transport is, as the processing follows it: the tempo, the position at the
// block's first frame, and whether the host jumped there (or restarted) rather than playing on.
struct Transport {
  double tempoBpm;
  double positionQuarters;
  bool jumped;
};

// Null for a transport the LFO cannot follow: a tempo that is not finite and positive, or a
// position that is not finite.
const Transport* usableTransport(const Transport* transport);
