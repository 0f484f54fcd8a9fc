#pragma once
#include <cstdint>
#include <cstring>

#include "core/Parameters.h"

// The effect as a host with typed controls sees it (LV2's control ports, and any front end that
// shows values in their own units): one control per parameter in the parameter's units, except
// Speed, which has two faces, the free-running rate in Hz and the note it runs at in sync. Any
// float such a host sends maps onto a defined core value, NaN included.
enum class ControlKind {
  // 0 to 100, the core's 0..1 times 100.
  Percent,
  // 0 or 1.
  Toggle,
  // Speed's free-running face, in Hz.
  Rate,
  // Speed's synchronised face: an index into the note table.
  Note,
};

struct TypedControl {
  const char* name;
  // What a host shows about the control, for a musician.
  const char* comment;
  ControlKind kind;
  Param param;
};

enum TypedControlIndex : int32_t {
  ControlFeedback,
  ControlSharpness,
  ControlTone,
  ControlOutputLevel,
  ControlMixLevel,
  ControlSync,
  ControlEnableSpeed,
  ControlMonoStereo,
  ControlRate,
  ControlNote,
  TypedControlCount
};

// The names a typed host shows are short ones of its own where a switch reads better as what it
// turns on ("LFO", "Stereo") than as a one-value host's pair of states.
inline constexpr TypedControl typedControls[TypedControlCount] = {
    {"Feedback", "How long the comb rings: more feedback, a longer and more metallic ring.", ControlKind::Percent,
     ParamFeedback},
    {"Sharpness", "Where the filters sit: from 500 Hz up to 5.5 kHz at the top of the sweep.", ControlKind::Percent,
     ParamSharpness},
    {"Tone", "The comb's pitch: higher shortens its delay from 272 to 16 samples.", ControlKind::Percent, ParamTone},
    {"Output Level", "The level of everything that comes out.", ControlKind::Percent, ParamOutputLevel},
    {"Mix Level", "The comb's share against the dry signal: 0 % dry only, 100 % comb only.", ControlKind::Percent,
     ParamMixLevel},
    {"Sync", "Sweep in time with the host's tempo, one cycle per Note, instead of at the Rate.", ControlKind::Toggle,
     ParamSync},
    {"LFO", "Sweep the filters; off, they stay where Sharpness puts them.", ControlKind::Toggle, ParamEnableSpeed},
    {"Stereo", "On, the two channels sweep a quarter cycle apart; off, together.", ControlKind::Toggle,
     ParamMonoStereo},
    {"Rate", "The sweep's speed while Sync is off.", ControlKind::Rate, ParamSpeed},
    {"Note", "The sweep's length while Sync is on: T triplet, D dotted.", ControlKind::Note, ParamSpeed},
};

// A typed host's toggle counts as on for any value above 0 (LV2's rule), where a host with one
// 0..1 value per parameter switches above one half (isOn).
inline bool typedToggleIsOn(float value) { return value > 0.0f; }

// The core value of a percent, toggle or rate control.
float coreValueOfTyped(ControlKind kind, float typed);
// The note a note control selects: the nearest index, the table's ends beyond it and 0 for NaN.
int32_t noteOfTyped(float typed);

// Whether a host's value is the one it sent before, compared as bits, so that a NaN it keeps
// sending is not news every time.
inline bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Speed as a host with typed controls keeps it: each face with a Speed of its own, in the core's
// units. A block runs at the note's while the LFO follows a tempo, at the rate's otherwise, as a
// host without a transport runs the effect free at the Hz the Speed shows.
struct SpeedFaces {
  float rate;
  float note;

  // The faces of a rate and a note in their typed units.
  static SpeedFaces ofTyped(float rate, float note);
  float speed(bool followsTempo) const { return followsTempo ? note : rate; }
};

// The typed value that gives `coreValue` (for a note control, the note of that Speed). It is exact
// whenever some float maps onto the value, as every factory value does.
float typedValueFor(ControlKind kind, float coreValue);
// A program's value for a control: both faces of Speed come from its one Speed.
float typedValueOfProgram(const TypedControl& control, const float (&values)[ParamCount]);
// What a fresh instance holds: the first factory program's value.
float typedDefault(const TypedControl& control);

// The lowest and highest value a control takes.
struct TypedRange {
  float minimum;
  float maximum;
};
TypedRange typedRange(ControlKind kind);
