#include "lv2/ui/PortBoundEffect.h"

#include "core/FactoryPrograms.h"
#include "lv2/PortValues.h"

// Until the host tells the ports, the panel shows what a fresh instance holds.
PortBoundEffect::PortBoundEffect(PortWriter& writer)
    : writer_(writer),
      rateSpeed_(coreValueOfTyped(ControlKind::Rate, defaultPortValue(PortRate))),
      noteSpeed_(coreValueOfTyped(ControlKind::Note, defaultPortValue(PortNote))) {
  for (int32_t index = 0; index < ParamCount; ++index) values_[index] = defaultValue(index);
  showSpeedOfMode();
}

void PortBoundEffect::portChanged(uint32_t port, float value) {
  if (port >= PortCount || !setsParameter(portTable[port])) return;
  const PortInfo& info = portTable[port];
  float coreValue = coreValueOfTyped(info.control, value);
  switch (info.control) {
    case ControlKind::Rate: rateSpeed_ = coreValue; break;
    case ControlKind::Note: noteSpeed_ = coreValue; break;
    default:
      values_[info.param] = coreValue;
      markChanged(info.param);
      break;
  }
  if (info.param == ParamSpeed || info.param == ParamSync) showSpeedOfMode();
}

void PortBoundEffect::showSpeedOfMode() {
  values_[ParamSpeed] = syncIsOn() ? noteSpeed_ : rateSpeed_;
  markChanged(ParamSpeed);
}

float PortBoundEffect::parameterValue(int32_t index) { return isParam(index) ? values_[index] : 0.0f; }

uint32_t PortBoundEffect::takeHostChanges() {
  uint32_t changes = hostChanges_;
  hostChanges_ = 0;
  return changes;
}

// The user's value stays as given (a Speed knob between two notes keeps its place) while the host
// hears the port's value for it.
void PortBoundEffect::setParameterByUser(int32_t index, float value) {
  PortIndex port = portOf(index);
  if (port == PortCount) return;
  value = clampToUnit(value);
  values_[index] = value;
  if (port == PortRate) rateSpeed_ = value;
  if (port == PortNote) noteSpeed_ = value;
  writer_.writePort(port, typedValueFor(portTable[port].control, value));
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
