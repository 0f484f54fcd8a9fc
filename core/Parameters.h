#pragma once
#include <cstddef>
#include <cstdint>

// The effect's parameters: what each one is, how a host and a user read and write it. Every value
// is a number in 0..1 as a host stores it; everything else derives from this table.

enum Param : int32_t {
  ParamFeedback,
  ParamSharpness,
  ParamTone,
  ParamSync,
  ParamSpeed,
  ParamOutputLevel,
  ParamMixLevel,
  ParamEnableSpeed,
  ParamMonoStereo,
  ParamCount
};

enum class ParamKind {
  Percent,
  Switch,
  // A switch whose panel button lights for the value off (Mono lights for a Mono/Stereo of 0).
  InvertedSwitch,
  // The LFO rate: 0.01 to 10 Hz while free-running, one of the note values while synchronised.
  Speed,
};

struct ParameterInfo {
  const char* name;
  // What a host shows beside the value; Speed's is chosen by Sync instead (hostUnit).
  const char* unit;
  ParamKind kind;
  // The texts of a switch's two states; null for the other kinds.
  const char* onText;
  const char* offText;
};

extern const ParameterInfo parameterTable[ParamCount];

inline bool isParam(int32_t index) { return index >= 0 && index < ParamCount; }
inline bool isSwitch(ParamKind kind) { return kind == ParamKind::Switch || kind == ParamKind::InvertedSwitch; }

// Switch parameters count as on above one half.
inline bool isOn(float value) { return value > 0.5f; }

// What a stored value may be: a host may send anything, the processing needs 0..1. NaN reads as 0.
float clampToUnit(float value);

// The free-running rate in Hz of a Speed value: 0.01 Hz at 0 to 10 Hz at 1.
constexpr float lowestHertz = 0.01f;
constexpr float hertzSpan = 9.99f;
inline float speedHertz(float speed) { return speed * hertzSpan + lowestHertz; }
// The same rate computed in double precision, as the host's value text reads it.
inline double speedHertzWide(float speed) { return static_cast<double>(speed) * hertzSpan + lowestHertz; }
// The Speed value of a free-running rate in Hz, the inverse of speedHertz; rates outside 0.01 to
// 10 Hz give the nearest end of the range, NaN reads as 0.01 Hz.
float speedForHertz(float hertz);

// Texts are written into the caller's buffer, cut to `capacity` bytes, NUL included; a buffer of
// `valueTextCapacity` holds any value's text whole.
constexpr size_t valueTextCapacity = 64;

// The unit a host shows beside the value; Speed's depends on Sync.
const char* hostUnit(int32_t index, bool syncOn);
// The value as a host lists it: whole percent and Hz truncated, switch state names, note names.
void formatHostValue(int32_t index, float value, bool syncOn, char* text, size_t capacity);
// A host's typed value: a percentage, or a switch number (on above one half). Null for a text
// without a number reads as 0.
float valueFromHostText(int32_t index, const char* text);

// The panel's read-out of a value: the nearest whole percent ("50%"), the rate with one decimal
// ("5.0Hz"), or the note's name while Sync is on.
void formatDisplayValue(int32_t index, float value, bool syncOn, char* text, size_t capacity);
// What a user typed into a read-out: a comma is a decimal mark, a note name counts only when typed
// exactly as listed, and a text without a number reads as 0.
float valueFromTypedText(int32_t index, const char* text, bool syncOn);
