/*
 * Holds the parameter table and turns stored 0..1 values into text and back, by two sets of rules.
 * The host's forms truncate to whole percent or Hz and read any number as a percentage. The
 * panel's forms round percents, show Hz with one decimal, and take a comma decimal mark and note
 * names. Speed's unit and text follow Sync, and numbers are read through readLeadingNumber, so the
 * host's locale never changes the decimal mark.
 */
#include "core/Parameters.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/NoteTable.h"
#include "core/NumberText.h"

const ParameterInfo parameterTable[ParamCount] = {
    {"Feedback", "%", ParamKind::Percent, nullptr, nullptr},
    {"Sharpness", "%", ParamKind::Percent, nullptr, nullptr},
    {"Tone", "Hz", ParamKind::Percent, nullptr, nullptr},
    {"Sync", "", ParamKind::Switch, "On", "Off"},
    {"Speed", "Hz", ParamKind::Speed, nullptr, nullptr},
    {"Output Level", "%", ParamKind::Percent, nullptr, nullptr},
    {"Mix Level", "%", ParamKind::Percent, nullptr, nullptr},
    {"Enable Speed", "", ParamKind::Switch, "On", "Off"},
    {"Mono/Stereo", "", ParamKind::InvertedSwitch, "Stereo", "Mono"},
};

namespace {

constexpr float unitsPerPercent = 0.01f;
constexpr float percentPerUnit = 100.0f;
// The reciprocal of the 9.99 Hz span, so speedForHertz multiplies: 5.005 Hz gives (5.005 - 0.01) /
// 9.99 = 0.5.
constexpr float hertzPerSpeed = 1.0f / hertzSpan;
constexpr const char* noteUnit = "Note";

ParamKind kindOf(int32_t index) { return parameterTable[index].kind; }

const char* switchText(int32_t index, float value) {
  return isOn(value) ? parameterTable[index].onText : parameterTable[index].offText;
}

float switchFromNumber(double number) { return number > 0.5 ? 1.0f : 0.0f; }

// The user's number: the first comma is a decimal mark; NaN and texts without a number read as 0.
double typedNumber(const char* text) {
  if (text == nullptr) return 0.0;
  // Only the first 127 characters of the text are read, and the first comma is changed in this
  // copy, never in the caller's text: "2,5" reads as 2.5.
  char copy[128];
  std::snprintf(copy, sizeof copy, "%s", text);
  if (char* comma = std::strchr(copy, ',')) *comma = '.';
  double number = 0.0;
  if (!readLeadingNumber(copy, number) || std::isnan(number)) return 0.0;
  return number;
}

float percentFromTypedNumber(double number) {
  if (number > percentPerUnit) return 1.0f;
  if (number < 0.0) return 0.0f;
  return static_cast<float>(number) * unitsPerPercent;
}

float speedFromTypedText(const char* text, bool syncOn) {
  // With Sync off the text is a rate in Hz. With Sync on only an exact note name selects a note,
  // and any other text gives Speed 0, which is the note 1/1.
  if (!syncOn) return speedForHertz(static_cast<float>(typedNumber(text)));
  int32_t note = noteIndexForName(text);
  return note < 0 ? 0.0f : speedForNote(note);
}

// With a '.' whatever locale the host process has set.
void formatHertz(float speed, char* text, size_t capacity) {
  char number[32];
  // to_chars gets every byte but the last, leaving room for the terminator; if it fails, the
  // number is empty and only "Hz" is written.
  auto [end, error] = std::to_chars(number, number + sizeof number - 1, static_cast<double>(speedHertz(speed)),
                                    std::chars_format::fixed, 1);
  *(error == std::errc() ? end : number) = '\0';
  std::snprintf(text, capacity, "%sHz", number);
}

}  // namespace

float clampToUnit(float value) {
  if (std::isnan(value)) return 0.0f;
  return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

float speedForHertz(float hertz) { return clampToUnit((hertz - lowestHertz) * hertzPerSpeed); }

const char* hostUnit(int32_t index, bool syncOn) {
  if (kindOf(index) == ParamKind::Speed && syncOn) return noteUnit;
  return parameterTable[index].unit;
}

void formatHostValue(int32_t index, float value, bool syncOn, char* text, size_t capacity) {
  ParamKind kind = kindOf(index);
  if (isSwitch(kind)) {
    std::snprintf(text, capacity, "%s", switchText(index, value));
  } else if (kind == ParamKind::Speed && syncOn) {
    std::snprintf(text, capacity, "%s", noteTable[noteIndexForSpeed(value)].name);
  } else if (kind == ParamKind::Speed) {
    // Truncated in double precision: speed 0.5 gives about 5.005 Hz and lists as "5".
    std::snprintf(text, capacity, "%d", static_cast<int32_t>(speedHertzWide(clampToUnit(value))));
  } else {
    std::snprintf(text, capacity, "%d", static_cast<int32_t>(static_cast<double>(clampToUnit(value)) * percentPerUnit));
  }
}

float valueFromHostText(int32_t index, const char* text) {
  double number = 0.0;
  // Every kind that is not a switch reads the number as a percentage, Speed too: "50" gives 0.5
  // whatever Sync is. NaN ends as 0 in either branch.
  if (!readLeadingNumber(text, number)) number = 0.0;
  if (isSwitch(kindOf(index))) return switchFromNumber(number);
  return clampToUnit(static_cast<float>(number * unitsPerPercent));
}

void formatDisplayValue(int32_t index, float value, bool syncOn, char* text, size_t capacity) {
  value = clampToUnit(value);
  switch (kindOf(index)) {
    case ParamKind::Switch:
    case ParamKind::InvertedSwitch: std::snprintf(text, capacity, "%s", switchText(index, value)); break;
    case ParamKind::Speed:
      if (syncOn) {
        std::snprintf(text, capacity, "%s", noteTable[noteIndexForSpeed(value)].name);
      } else {
        formatHertz(value, text, capacity);
      }
      break;
    case ParamKind::Percent:
      // Rounded to the nearest percent: 0.336 shows "34%", where the host's truncating form lists
      // "33".
      std::snprintf(text, capacity, "%d%%", static_cast<int32_t>(value * percentPerUnit + 0.5f));
      break;
  }
}

float valueFromTypedText(int32_t index, const char* text, bool syncOn) {
  switch (kindOf(index)) {
    case ParamKind::Switch:
    case ParamKind::InvertedSwitch: return switchFromNumber(typedNumber(text));
    case ParamKind::Speed: return speedFromTypedText(text, syncOn);
    case ParamKind::Percent: break;
  }
  return percentFromTypedNumber(typedNumber(text));
}
