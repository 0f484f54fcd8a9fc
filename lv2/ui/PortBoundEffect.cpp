/*
 * Keeps one float per control port and converts between those port values and the editor binding's
 * parameters. Values from the host pass through portChanged, which filters them, converts them to
 * core values and hands them to the binding. The binding's edits come back through the Notifier
 * overrides, which find the parameter's port and pass the write or touch to the PortWriter.
 * Speed's port changes with Sync.
 */
#include "lv2/ui/PortBoundEffect.h"

#include "lv2/PortValues.h"

// Until the host tells the ports, the panel shows what a fresh instance holds.
PortBoundEffect::PortBoundEffect(PortWriter& writer) : writer_(writer), binding_(state_, *this) {
  for (uint32_t port = 0; port < PortCount; ++port) portValues_[port] = defaultPortValue(static_cast<PortIndex>(port));
  // Both Speed faces start from the rate and note defaults, so either port has a face before the
  // host speaks.
  binding_.keepSpeedFaces(SpeedFaces::ofTyped(portValues_[PortRate], portValues_[PortNote]));
}

void PortBoundEffect::portChanged(uint32_t port, float value) {
  if (port >= PortCount || !setsParameter(portTable[port])) return;
  if (sameBits(value, portValues_[port])) return;
  portValues_[port] = value;
  const PortInfo& info = portTable[port];
  float coreValue = coreValueOfTyped(info.control, value);
  // Each Speed port feeds its own face, keyed by the port's control.
  if (info.param == ParamSpeed) {
    binding_.setSpeedFaceFromHost(info.control, coreValue);
  } else {
    binding_.setFromHost(info.param, coreValue);
  }
}

// The host hears the port's value for the user's.
void PortBoundEffect::automate(int32_t index, float value) {
  PortIndex port = portOf(index);
  if (port == PortCount) return;
  // The typed value is stored before the write, so when the host sends the same bits back,
  // portChanged stops at its sameBits check.
  portValues_[port] = typedValueFor(portTable[port].control, value);
  writer_.writePort(port, portValues_[port]);
}

void PortBoundEffect::beginEdit(int32_t index) {
  PortIndex port = portOf(index);
  if (port != PortCount) writer_.touchPort(port, true);
}

void PortBoundEffect::endEdit(int32_t index) {
  PortIndex port = portOf(index);
  if (port != PortCount) writer_.touchPort(port, false);
}

PortIndex PortBoundEffect::portOf(int32_t index) const {
  // Speed's port is chosen from Sync's value at the moment of the edit.
  if (index == ParamSpeed) return isOn(state_.value(ParamSync)) ? PortNote : PortRate;
  for (uint32_t port = 0; port < PortCount; ++port) {
    if (setsParameter(portTable[port]) && portTable[port].param == index) return static_cast<PortIndex>(port);
  }
  // PortCount means no port, and every caller then does nothing.
  return PortCount;
}
