#pragma once
#include <cstddef>
#include <cstdint>

#include "core/EffectState.h"

// What a player's controller asks of the effect: Program Change chooses the program (those beyond
// the last are passed over), Control Change 20 to 28 set the parameters in the table's order,
// value 0 to 127 as 0 to 1 (a switch turns on from 64). Other controllers and messages are passed
// over, and so are those on another channel than the one listened to.
struct MidiAction {
  enum class Kind { Program, Parameter };
  Kind kind;
  int32_t number;  // the program, or the parameter's index
  float value;     // the parameter's value
};

// The first controller of the default map, in the MIDI standard's undefined range.
constexpr int firstMappedController = 20;
constexpr int everyChannel = -1;

// Reads a stream of MIDI bytes, in events or not, with running status: a data byte without a
// status byte reuses the last channel message's, until a system message clears it. System
// exclusive messages are skipped to their end; real-time bytes pass through anywhere. Pure, without
// allocating, so it runs in the process callback.
class MidiReader {
 public:
  // `channel` 0 to 15, or everyChannel.
  explicit MidiReader(int channel = everyChannel) : channel_(channel) {}

  // Reads the bytes, calling `take(const MidiAction&)` for each action in order.
  template <typename Take>
  void read(const uint8_t* bytes, size_t size, Take&& take) {
    for (size_t i = 0; i < size; ++i) {
      MidiAction action;
      if (readByte(bytes[i], action)) take(action);
    }
  }

 private:
  // True when the byte completes a message that asks for an action.
  bool readByte(uint8_t byte, MidiAction& action);
  bool complete(MidiAction& action) const;

  int channel_;
  uint8_t status_ = 0;
  bool inSystemExclusive_ = false;
  int dataCount_ = 0;
  uint8_t data_[2] = {};
};

// As a host's change: the panel shows it at its next idle.
void applyMidiAction(EffectState& state, const MidiAction& action);
