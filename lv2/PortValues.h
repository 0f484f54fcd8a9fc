#pragma once
#include "core/Parameters.h"
#include "core/TypedControls.h"
#include "lv2/PortTable.h"

// The values of the plug-in's control ports: the core's typed controls, plus the bypass port.

// A program's value for a control port that sets a parameter: both rate and note come from its one Speed.
inline float portValueOfProgram(PortIndex port, const float (&values)[ParamCount]) {
  return typedValueFor(portTable[port].control, values[portTable[port].param]);
}
// What a control port holds in a fresh instance: the first factory program's value, and enabled.
float defaultPortValue(PortIndex port);
// The lowest and highest value a control port takes.
TypedRange portRange(PortIndex port);
