/*
 * Works out each control port's default and range from the port table. Parameter ports use the
 * first factory program and their control kind, and the enabled port uses the toggle's range.
 */
#include "lv2/PortValues.h"

#include "core/FactoryPrograms.h"

namespace {

constexpr float enabled = 1.0f;

}  // namespace

// A fresh instance is enabled.
float defaultPortValue(PortIndex port) {
  return setsParameter(portTable[port]) ? portValueOfProgram(port, factoryPrograms[0].values) : enabled;
}

TypedRange portRange(PortIndex port) {
  const PortInfo& info = portTable[port];
  if (setsParameter(info)) return typedRange(info.control);
  return info.kind == PortKind::Enable ? typedRange(ControlKind::Toggle) : TypedRange{0.0f, 0.0f};
}
