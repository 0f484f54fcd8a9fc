#pragma once
#include <cstdint>

#include "core/Parameters.h"
#include "lv2/PortTable.h"

// How a control port's value maps onto the core's values, and which port value gives a core value.
// Any float a host sends, NaN included, maps onto a defined value.

// The core value of a percent, toggle or rate port; 0 or 1 for the enable port.
float coreValueOfPort(PortKind kind, float portValue);
// The note a note port selects: the nearest index, the table's ends for values beyond it and 0 for NaN.
int32_t noteOfPort(float portValue);

// The port value that gives `coreValue` (for a note port, the note of that Speed). It is exact
// whenever some float maps onto the value, as every factory value does.
float portValueFor(PortKind kind, float coreValue);
// A program's value for a control port that sets a parameter: both rate and note come from its one Speed.
inline float portValueOfProgram(PortIndex port, const float (&values)[ParamCount]) {
  return portValueFor(portTable[port].kind, values[portTable[port].param]);
}
// What a control port holds in a fresh instance: the first factory program's value, and enabled.
float defaultPortValue(PortIndex port);

// The lowest and highest value a control port takes.
struct PortRange {
  float minimum;
  float maximum;
};
PortRange portRange(PortKind kind);
