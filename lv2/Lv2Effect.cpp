/*
 * Drives one EffectInstance from the host's ports. Construction maps the URIDs and loads each
 * control port's default into the state. Each run reads the bypass and the controls, converting
 * only ports whose bits changed, then walks the time port's events. It processes audio up to each
 * event's frame before handing that event's position to the instance, and finally processes the
 * rest of the block. Speed is not set through the state but from the rate and note ports together
 * as SpeedFaces.
 */
#include "lv2/Lv2Effect.h"

#include <algorithm>
#include <limits>

#include "lv2/PortValues.h"

namespace {

// The instance takes an int32_t frame count, so each process call is capped at its largest value
// and processFrames splits longer stretches.
constexpr uint32_t longestProcessorCall = static_cast<uint32_t>(std::numeric_limits<int32_t>::max());

// An event's frame within the block; one stamped before the previous event, or past the end,
// applies at the nearest frame that keeps the order.
uint32_t eventFrame(int64_t stamp, uint32_t done, uint32_t frames) {
  // With done 64 and frames 128, a stamp of 10 gives 64, a stamp of 200 gives 128, and a stamp of
  // 100 gives 100.
  if (stamp < static_cast<int64_t>(done)) return done;
  return stamp > static_cast<int64_t>(frames) ? frames : static_cast<uint32_t>(stamp);
}

}  // namespace

Lv2Effect::Lv2Effect(float sampleRate, const LV2_URID_Map* map) : instance_(sampleRate) {
  if (map != nullptr) urids_ = TimeUrids::mapped(*map);
  for (uint32_t port = 0; port < PortCount; ++port) {
    if (isControl(portTable[port].kind)) defaults_[port] = defaultPortValue(static_cast<PortIndex>(port));
    // Rate and note both carry ParamSpeed, so they stay out of valuePorts_ and are heard together
    // as SpeedFaces instead.
    if (setsParameter(portTable[port]) && portTable[port].param != ParamSpeed) {
      auto index = static_cast<PortIndex>(port);
      valuePorts_[valuePortCount_++] = index;
      heard_[port] = defaults_[port];
      instance_.state().setFromHost(portTable[port].param, coreValueOfTyped(portTable[port].control, defaults_[port]));
    }
  }
  heard_[PortRate] = defaults_[PortRate];
  heard_[PortNote] = defaults_[PortNote];
  instance_.useSpeedFaces(SpeedFaces::ofTyped(defaults_[PortRate], defaults_[PortNote]));
}

void Lv2Effect::connect(uint32_t port, void* data) {
  if (port < PortCount) ports_[port] = data;
}

// Nothing heard or followed before survives: a re-activated instance is a fresh one.
void Lv2Effect::activate() { instance_.restart(); }

float Lv2Effect::control(PortIndex port) const {
  const auto* value = static_cast<const float*>(ports_[port]);
  return value != nullptr ? *value : defaults_[port];
}

bool Lv2Effect::audioConnected() const {
  return ports_[PortInLeft] != nullptr && ports_[PortInRight] != nullptr && ports_[PortOutLeft] != nullptr &&
         ports_[PortOutRight] != nullptr;
}

const LV2_Atom_Sequence* Lv2Effect::timeSequence() const {
  const auto* sequence = static_cast<const LV2_Atom_Sequence*>(ports_[PortTime]);
  if (sequence == nullptr || !urids_ || sequence->atom.type != urids_->atomSequence) return nullptr;
  return sequence->atom.size >= sizeof sequence->body ? sequence : nullptr;
}

void Lv2Effect::hearControls() {
  for (uint32_t i = 0; i < valuePortCount_; ++i) {
    PortIndex port = valuePorts_[i];
    float value = control(port);
    // Compares bits rather than using ==, so a port that stays NaN is not converted again every
    // block, and a change between 0 and -0 still counts.
    if (sameBits(value, heard_[port])) continue;
    heard_[port] = value;
    instance_.state().setFromHost(portTable[port].param, coreValueOfTyped(portTable[port].control, value));
  }
  float rate = control(PortRate);
  float note = control(PortNote);
  if (sameBits(rate, heard_[PortRate]) && sameBits(note, heard_[PortNote])) return;
  heard_[PortRate] = rate;
  heard_[PortNote] = note;
  instance_.useSpeedFaces(SpeedFaces::ofTyped(rate, note));
}

void Lv2Effect::run(uint32_t frames) {
  if (!audioConnected()) return;
  instance_.aimBypass(typedToggleIsOn(control(PortEnabled)));
  hearControls();
  instance_.readValues();
  uint32_t done = 0;
  if (const LV2_Atom_Sequence* sequence = timeSequence()) {
    // Events stamped in another unit than frames (beats) apply where the block stands.
    bool inFrames = sequence->body.unit == 0 || sequence->body.unit == urids_->atomFrameTime;
    AtomRecords<LV2_Atom_Event> events = sequenceEvents(*sequence);
    while (const LV2_Atom_Event* event = events.next()) {
      // done only grows, so at - done never underflows. An event stamped in beats splits nothing
      // and applies at the current frame.
      uint32_t at = inFrames ? eventFrame(event->time.frames, done, frames) : done;
      processFrames(done, at - done);
      done = at;
      PositionMessage message;
      if (readPositionMessage(event->body, *urids_, message)) instance_.receive(message);
    }
  }
  // After the last event, or when there is no readable time port, the rest of the block runs from
  // done; done never exceeds frames.
  processFrames(done, frames - done);
}

void Lv2Effect::processFrames(uint32_t offset, uint32_t count) {
  while (count > 0) {
    uint32_t stretch = std::min(count, longestProcessorCall);
    const float* inputs[2] = {input(PortInLeft) + offset, input(PortInRight) + offset};
    float* outputs[2] = {output(PortOutLeft) + offset, output(PortOutRight) + offset};
    instance_.process(inputs, outputs, static_cast<int32_t>(stretch), OutputMode::Replace);
    offset += stretch;
    count -= stretch;
  }
}
