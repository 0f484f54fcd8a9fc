/*
 * Turns MIDI bytes into program and parameter actions one byte at a time, then applies an action
 * to the effect state. The reader keeps running status and up to two data bytes across calls.
 */
#include "jack/MidiInput.h"


namespace {

constexpr uint8_t statusBit = 0x80;
constexpr uint8_t firstRealTime = 0xF8;
constexpr uint8_t systemExclusive = 0xF0;
constexpr uint8_t firstSystem = 0xF0;
constexpr uint8_t controlChange = 0xB0;
constexpr uint8_t programChange = 0xC0;
constexpr uint8_t channelPressure = 0xD0;
constexpr float largestData = 127.0f;

int dataLength(uint8_t status) {
  uint8_t kind = status & 0xF0;
  return kind == programChange || kind == channelPressure ? 1 : 2;
}

}  // namespace

bool MidiReader::readByte(uint8_t byte, MidiAction& action) {
  // Real-time bytes may sit inside any message, so they are dropped without touching the running
  // status or the data bytes gathered so far.
  if (byte >= firstRealTime) return false;
  if (byte & statusBit) {
    inSystemExclusive_ = byte == systemExclusive;
    // A system message ends running status; its data bytes are then passed over.
    status_ = byte < firstSystem ? byte : 0;
    dataCount_ = 0;
    return false;
  }
  if (inSystemExclusive_ || status_ == 0) return false;
  data_[dataCount_++] = byte;
  if (dataCount_ < dataLength(status_)) return false;
  // Resetting only the count keeps running status: the next data byte starts a new message under
  // the same status.
  dataCount_ = 0;
  return complete(action);
}

bool MidiReader::complete(MidiAction& action) const {
  if (channel_ != everyChannel && (status_ & 0x0F) != channel_) return false;
  switch (status_ & 0xF0) {
    case programChange:
      if (data_[0] >= factoryProgramCount) return false;
      action = {MidiAction::Kind::Program, data_[0], 0.0f};
      return true;
    case controlChange: {
      // Controller 20 gives index 0, and a controller outside the mapped range gives an index that
      // isParam rejects. A value of 64 becomes 64/127, about 0.504.
      int index = data_[0] - firstMappedController;
      if (!isParam(index)) return false;
      action = {MidiAction::Kind::Parameter, index, static_cast<float>(data_[1]) / largestData};
      return true;
    }
    default:
      return false;
  }
}

void applyMidiAction(EffectState& state, const MidiAction& action) {
  if (action.kind == MidiAction::Kind::Program) {
    state.selectProgram(action.number);
  } else {
    state.setFromHost(action.number, action.value);
  }
}
