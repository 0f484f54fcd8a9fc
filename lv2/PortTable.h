#pragma once
#include <cstdint>

#include "core/Parameters.h"

// The plug-in as LV2 hosts see it: its identity and its ports. Hosts keep projects and automation
// by port symbol, so symbols and indices never change once released: new ports go at the end. The
// audio binary, the bundle's description and a UI read this one table.

constexpr const char* pluginUri = "urn:quennbrik:dravenhol";
constexpr const char* pluginName = "Dravenhol";
// What a host shows about the plug-in as a whole.
constexpr const char* pluginComment =
    "Two swept band-pass filters into a short feedback comb, mixed against the dry signal: "
    "wah, metallic and ring-modulator sounds, swept free or in time with the host's tempo.";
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
  PortEnabled,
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
  // The plug-in's own on/off (lv2:enabled), a toggle that no program sets: off passes the input
  // through after a short crossfade.
  Enable,
};

struct PortInfo {
  const char* symbol;
  const char* name;
  // What a host shows about the port, for a musician.
  const char* comment;
  PortKind kind;
  // The core parameter the port sets: ParamSpeed for both rate and note, ParamCount for none.
  Param param;
};

extern const PortInfo portTable[PortCount];

// The audio ports in stereo pairs, which hosts show as one stereo input and one stereo output.
struct StereoGroup {
  const char* symbol;
  const char* name;
  bool input;
  PortIndex left;
  PortIndex right;
};

inline constexpr StereoGroup stereoGroups[] = {
    {"in", "Input", true, PortInLeft, PortInRight},
    {"out", "Output", false, PortOutLeft, PortOutRight},
};

inline bool isControl(PortKind kind) {
  return kind == PortKind::Percent || kind == PortKind::Toggle || kind == PortKind::Rate || kind == PortKind::Note ||
         kind == PortKind::Enable;
}
inline bool isAudio(PortKind kind) { return kind == PortKind::AudioInput || kind == PortKind::AudioOutput; }
// A control that sets one of the core's parameters, as a program does: every control but the bypass.
inline bool setsParameter(const PortInfo& port) { return isControl(port.kind) && isParam(port.param); }
