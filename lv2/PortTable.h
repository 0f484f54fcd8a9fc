#pragma once
#include <cstdint>

#include "core/Identity.h"
#include "core/Parameters.h"
#include "core/TypedControls.h"

// The plug-in as LV2 hosts see it: its ports, beside the product's identity. Hosts keep projects and
// automation by port symbol, so symbols and indices never change once released: new ports go at the
// end. The audio binary, the bundle's description and a UI read this one table.

// What a host shows about the plug-in as a whole.
constexpr const char* pluginComment =
    "Two swept band-pass filters into a short feedback comb, mixed against the dry signal: "
    "wah, metallic and ring-modulator sounds, swept free or in time with the host's tempo.";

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
  // One of the core's typed controls, in its units.
  Control,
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
  // For a control port, the core's control it carries: its kind and parameter (ParamSpeed for both
  // rate and note). Toggle and no parameter for the other ports.
  ControlKind control;
  Param param;
};

// A control port is the core's typed control under a symbol of the plug-in's own.
constexpr PortInfo controlPort(const char* symbol, TypedControlIndex index) {
  const TypedControl& control = typedControls[index];
  return {symbol, control.name, control.comment, PortKind::Control, control.kind, control.param};
}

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

inline bool isControl(PortKind kind) { return kind == PortKind::Control || kind == PortKind::Enable; }
inline bool isAudio(PortKind kind) { return kind == PortKind::AudioInput || kind == PortKind::AudioOutput; }
// A control that sets one of the core's parameters, as a program does: every control but the bypass.
inline bool setsParameter(const PortInfo& port) { return port.kind == PortKind::Control; }
