#pragma once
#include <lv2/urid/urid.h>

#include <cstdint>
#include <optional>

#include "instance/EffectInstance.h"
#include "lv2/PortTable.h"
#include "lv2/PositionAtoms.h"

// One instance of the plug-in in an LV2 host: the running effect driven by the ports. A block is
// split wherever a time:Position message arrives, so the transport applies from its frame on. The
// enabled port is the effect's bypass switch.
class Lv2Effect {
 public:
  // The map is optional: without it the time port is ignored and the LFO runs free.
  Lv2Effect(float sampleRate, const LV2_URID_Map* map);

  void connect(uint32_t port, void* data);
  // The host (re)starts processing: everything as in a fresh instance, the transport forgotten,
  // the enabled port's state taken at once.
  void activate();
  // Nothing happens while an audio port is unconnected.
  void run(uint32_t frames);

 private:
  float control(PortIndex port) const;
  const float* input(PortIndex port) const { return static_cast<const float*>(ports_[port]); }
  float* output(PortIndex port) const { return static_cast<float*>(ports_[port]); }
  bool audioConnected() const;
  // The time port's sequence when it is one this instance can read (a map, the sequence type, a
  // body header within its size); null otherwise.
  const LV2_Atom_Sequence* timeSequence() const;
  // What moved on the control ports into the instance: every parameter but Speed into the state,
  // Speed's two faces as they are. A port that holds what it held costs a comparison.
  void hearControls();
  // Frames from `offset` at one transport position, cut to what the instance takes in one call.
  void processFrames(uint32_t offset, uint32_t count);

  EffectInstance instance_;
  std::optional<TimeUrids> urids_;
  void* ports_[PortCount] = {};
  // The ports hearControls reads into the state, found in the table once rather than at every
  // block, and what a port holds while unconnected, worked out once.
  PortIndex valuePorts_[PortCount] = {};
  uint32_t valuePortCount_ = 0;
  float defaults_[PortCount] = {};
  // The last value each port held: a block converts only what moved.
  float heard_[PortCount] = {};
};
