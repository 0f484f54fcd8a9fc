#include "lv2/ui/PortBoundEffect.h"

#include "lv2/PortValues.h"

// Until the host tells the ports, the panel shows what a fresh instance holds.
PortBoundEffect::PortBoundEffect(PortWriter& writer) : writer_(writer) {
  for (uint32_t port = 0; port < PortCount; ++port) portValues_[port] = defaultPortValue(static_cast<PortIndex>(port));
  rateSpeed_ = coreValueOfTyped(ControlKind::Rate, portValues_[PortRate]);
  noteSpeed_ = coreValueOfTyped(ControlKind::Note, portValues_[PortNote]);
  showSpeedOfMode();
}

void PortBoundEffect::portChanged(uint32_t port, float value) {
  if (port >= PortCount || !setsParameter(portTable[port])) return;
  if (sameBits(value, portValues_[port])) return;
  portValues_[port] = value;
  const PortInfo& info = portTable[port];
  float coreValue = coreValueOfTyped(info.control, value);
  switch (info.control) {
    case ControlKind::Rate: rateSpeed_ = coreValue; break;
    case ControlKind::Note: noteSpeed_ = coreValue; break;
    default: state_.setFromHost(info.param, coreValue); break;
  }
  if (info.param == ParamSpeed || info.param == ParamSync) showSpeedOfMode();
}

void PortBoundEffect::showSpeedOfMode() { state_.setFromHost(ParamSpeed, syncIsOn() ? noteSpeed_ : rateSpeed_); }

float PortBoundEffect::parameterValue(int32_t index) { return state_.value(index); }

uint32_t PortBoundEffect::takeHostChanges() { return state_.takeHostChanges(); }

// The user's value stays as given (a Speed knob between two notes keeps its place) while the host
// hears the port's value for it.
void PortBoundEffect::setParameterByUser(int32_t index, float value) {
  PortIndex port = portOf(index);
  if (port == PortCount) return;
  value = state_.setFromUser(index, value);
  if (port == PortRate) rateSpeed_ = value;
  if (port == PortNote) noteSpeed_ = value;
  portValues_[port] = typedValueFor(portTable[port].control, value);
  writer_.writePort(port, portValues_[port]);
  if (index == ParamSync) showSpeedOfMode();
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
  if (index == ParamSpeed) return syncIsOn() ? PortNote : PortRate;
  for (uint32_t port = 0; port < PortCount; ++port) {
    if (setsParameter(portTable[port]) && portTable[port].param == index) return static_cast<PortIndex>(port);
  }
  return PortCount;
}
