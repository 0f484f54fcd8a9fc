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
      PortRange range = portRange(info.kind);
      EXPECT_GE(value, range.minimum);
      EXPECT_LE(value, range.maximum);
      float wanted = program.values[info.param];
      if (info.kind == PortKind::Note) {
        EXPECT_EQ(noteOfPort(value), noteIndexForSpeed(wanted));
      } else {
        EXPECT_EQ(coreValueOfPort(info.kind, value), wanted);
      }
    }
  }
}

// Percent ports are value/100 in single precision, so whole percents give the factory values.
TEST(PortValues, WholePercentsAreHundredths) {
  for (float percent : {0.0f, 11.0f, 34.0f, 75.0f, 80.0f, 100.0f}) {
    EXPECT_EQ(portValueFor(PortKind::Percent, percent / 100.0f), percent);
  }
}

TEST(PortValues, AnyHostValueMapsIntoRange) {
  struct Case {
    PortKind kind;
    float portValue;
    float coreValue;
  } cases[] = {
      {PortKind::Percent, -5.0f, 0.0f},    {PortKind::Percent, 250.0f, 1.0f},  {PortKind::Percent, NAN, 0.0f},
      {PortKind::Toggle, 0.0f, 0.0f},      {PortKind::Toggle, 0.2f, 1.0f},     {PortKind::Toggle, -1.0f, 0.0f},
      {PortKind::Toggle, NAN, 0.0f},       {PortKind::Enable, 0.5f, 1.0f},     {PortKind::Enable, NAN, 0.0f},
      {PortKind::Enable, 0.0f, 0.0f},      {PortKind::Rate, 0.0f, 0.0f},       {PortKind::Rate, 50.0f, 1.0f},
      {PortKind::Rate, NAN, 0.0f},         {PortKind::Rate, 0.01f, 0.0f},      {PortKind::Rate, -INFINITY, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.portValue);
    EXPECT_EQ(coreValueOfPort(c.kind, c.portValue), c.coreValue);
  }
}

TEST(PortValues, NotePortsRoundToTheNearestNote) {
  struct Case {
    float portValue;
    int32_t note;
  } cases[] = {{0.0f, 0}, {2.4f, 2}, {2.5f, 3}, {16.9f, 17}, {17.0f, 17}, {99.0f, 17}, {-3.0f, 0}, {NAN, 0}, {INFINITY, 17}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.portValue);
    EXPECT_EQ(noteOfPort(c.portValue), c.note);
  }
}

// A speed's rate and note both come back to the same sound: the rate through speedForHertz, the
// note through the note table's own spacing.
TEST(PortValues, RateAndNoteInvertTheCoresMappings) {
  for (int32_t note = 0; note < noteCount; ++note) {
    EXPECT_EQ(portValueFor(PortKind::Note, speedForNote(note)), static_cast<float>(note));
  }
  for (float speed : {0.0f, 0.11f, 0.3f, 0.5f, 1.0f}) {
    SCOPED_TRACE(speed);
    EXPECT_EQ(speedForHertz(portValueFor(PortKind::Rate, speed)), speed);
  }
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
