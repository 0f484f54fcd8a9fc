#pragma once
#include <cstdint>

#include "core/Parameters.h"

// The plug-in as LV2 hosts see it: its identity and its ports. Hosts keep projects and automation
// by port symbol, so symbols and indices never change once released. The audio binary, the
// bundle's description and a UI read this one table.

constexpr const char* pluginUri = "urn:quennbrik:dravenhol";
constexpr const char* pluginName = "Dravenhol";
// The panel, an X11 UI in a binary of its own.
constexpr const char* uiUri = "urn:quennbrik:dravenhol:ui";

enum PortIndex : uint32_t {
  PortInLeft,
  PortInRight,
  PortOutLeft,
  PortOutRight,
  PortFeedback,
  PortSharpness,
  PortTone,
  PortOutput,
  PortMix,
  PortSync,
  PortLfo,
  PortStereo,
  PortRate,
  PortNote,
  PortTime,
  PortCount
};

enum class PortKind {
  AudioInput,
  AudioOutput,
  // 0 to 100, the core's 0..1 times 100.
  Percent,
  // 0 or 1; a host's value above 0 counts as on.
  Toggle,
  // The free-running speed in Hz.
  Rate,
  // An index into the note table, the speed while synchronised.
  Note,
  // time:Position messages from the host's transport.
  TimeInput,
};

struct PortInfo {
  const char* symbol;
  const char* name;
  PortKind kind;
  // The core parameter the port sets: ParamSpeed for both rate and note, ParamCount for none.
  Param param;
};

extern const PortInfo portTable[PortCount];

inline bool isControl(PortKind kind) {
  return kind == PortKind::Percent || kind == PortKind::Toggle || kind == PortKind::Rate || kind == PortKind::Note;
}
