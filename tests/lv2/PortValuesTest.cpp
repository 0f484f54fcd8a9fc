#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>

#include "core/FactoryPrograms.h"
#include "core/NoteTable.h"
#include "lv2/PortValues.h"

namespace {

// What a preset's value sets in the core must be the program's own value, bit for bit, or the
// preset would not sound as the program does; the note must select the program's note.
TEST(PortValues, EveryProgramsPortValuesGiveItsValuesBack) {
  for (const FactoryProgram& program : factoryPrograms) {
    for (uint32_t port = 0; port < PortCount; ++port) {
      const PortInfo& info = portTable[port];
      if (!setsParameter(info)) continue;
      float value = portValueOfProgram(static_cast<PortIndex>(port), program.values);
      SCOPED_TRACE(std::string(program.name) + " " + info.symbol + " " + std::to_string(value));
      TypedRange range = portRange(static_cast<PortIndex>(port));
      EXPECT_GE(value, range.minimum);
      EXPECT_LE(value, range.maximum);
      float wanted = program.values[info.param];
      if (info.control == ControlKind::Note) {
        EXPECT_EQ(noteOfTyped(value), noteIndexForSpeed(wanted));
      } else {
        EXPECT_EQ(coreValueOfTyped(info.control, value), wanted);
      }
    }
  }
}

// The bypass port is a toggle by the typed hosts' rule.
TEST(PortValues, TheBypassPortIsAToggle) {
  TypedRange range = portRange(PortEnabled);
  EXPECT_EQ(range.minimum, 0.0f);
  EXPECT_EQ(range.maximum, 1.0f);
}

// A fresh instance sounds as the first program, enabled.
TEST(PortValues, DefaultsAreTheFirstProgramsValues) {
  for (uint32_t port = 0; port < PortCount; ++port) {
    if (!setsParameter(portTable[port])) continue;
    EXPECT_EQ(defaultPortValue(static_cast<PortIndex>(port)),
              portValueOfProgram(static_cast<PortIndex>(port), factoryPrograms[0].values));
  }
  EXPECT_EQ(defaultPortValue(PortEnabled), 1.0f);
}

// Every typed control of the core has its port, once, with the core's name.
TEST(PortTable, EveryTypedControlHasOnePortWithItsName) {
  for (const TypedControl& control : typedControls) {
    int32_t ports = 0;
    for (const PortInfo& port : portTable) {
      if (!setsParameter(port) || port.control != control.kind || port.param != control.param) continue;
      ++ports;
      EXPECT_STREQ(port.name, control.name);
      EXPECT_STREQ(port.comment, control.comment);
    }
    EXPECT_EQ(ports, 1) << control.name;
  }
}

TEST(PortTable, SymbolsAreUniqueAndEveryControlButTheBypassSetsAParameter) {
  for (uint32_t a = 0; a < PortCount; ++a) {
    for (uint32_t b = a + 1; b < PortCount; ++b) EXPECT_STRNE(portTable[a].symbol, portTable[b].symbol);
    if (isControl(portTable[a].kind)) {
      EXPECT_EQ(setsParameter(portTable[a]), portTable[a].kind != PortKind::Enable) << portTable[a].symbol;
    }
  }
}

// Hosts keep projects by index and symbol: the released ports stay where they were, the bypass after them.
TEST(PortTable, ReleasedPortsKeepTheirIndicesAndSymbols) {
  const char* const released[] = {"in_l",   "in_r", "out_l",  "out_r", "feedback", "sharpness", "tone", "output",
                                  "mix",    "sync", "lfo",    "stereo", "rate",    "note",      "time"};
  for (uint32_t index = 0; index < std::size(released); ++index) EXPECT_STREQ(portTable[index].symbol, released[index]);
  EXPECT_STREQ(portTable[std::size(released)].symbol, "enabled");
}

}  // namespace
