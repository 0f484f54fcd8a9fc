#pragma once
// Small LV2 binaries for the fuzz host's tests: each has the real plug-in's URI and ports, copies
// its inputs to its outputs, and breaks one rule of a host's audio thread in its own way.
#include <cstdint>

#include "lv2/PortTable.h"

struct PassThrough {
  void* ports[PortCount] = {};

  const float* input(PortIndex port) const { return static_cast<const float*>(ports[port]); }
  float* output(PortIndex port) const { return static_cast<float*>(ports[port]); }
  bool audioConnected() const;
  // Copies each frame's two inputs to the outputs, as in-place hosts need.
  void copy(uint32_t frames) const;
};

// The run of each binary, fault and all.
void runBroken(PassThrough& plugin, uint32_t frames);
