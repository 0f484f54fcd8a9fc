/*
 * Turns parameter values into read-out texts, and typed texts back into values in 0..1. Numbers
 * typed by the user go through typedNumber, while note names are matched against the note table.
 */
#include "editor/ReadoutText.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "effect/NoteTable.h"
#include "plugin/HostText.h"

namespace readout {

namespace {

// Speed maps linearly onto 0.01..10 Hz as value × hertzSpan + lowestHertz. perHertz is
// 1/hertzSpan, and perNote spaces the 18 notes 1/17 apart.
constexpr float hertzSpan = 9.99f;
constexpr float lowestHertz = 0.01f;
constexpr float perHertz = 0.1001001f;
constexpr float perNote = 0.05882353f;
constexpr float percent = 0.01f;

// The user's number: the first comma is a decimal mark.
double typedNumber(const char* text) {
  if (text == nullptr) return 0.0;
  char copy[128];
  // Texts longer than 127 characters are cut here, and only the copy is changed by the comma swap.
  std::snprintf(copy, sizeof copy, "%s", text);
  if (char* comma = std::strchr(copy, ',')) *comma = '.';
  double number = 0.0;
  if (!readLeadingNumber(copy, number) || number != number) return 0.0;
  return number;
}

float clampedToUnit(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }

}  // namespace

void formatPercent(float value, char* text) {
  // Rounds half up by truncating after adding 0.5: 0.5 gives 50.5, then 50, then "50%".
  std::snprintf(text, textCapacity, "%d%%", static_cast<int32_t>(value * 100.0f + 0.5f));
}

// With a '.' whatever locale the host process has set.
void formatSpeedHertz(float value, char* text) {
  // Three bytes short of the read-out, so "Hz" and the terminator still fit after the number.
  char number[textCapacity - 3];
  // One byte is held back for the terminator, and a failed conversion leaves the number empty. For
  // 0.5, the rate is 5.005, written with one decimal as "5.0".
  auto [end, error] = std::to_chars(number, number + sizeof number - 1,
                                    static_cast<double>(value * hertzSpan + lowestHertz), std::chars_format::fixed, 1);
  *(error == std::errc() ? end : number) = '\0';
  std::snprintf(text, textCapacity, "%sHz", number);
}

void formatNoteName(float value, char* text) {
  std::snprintf(text, textCapacity, "%s", noteTable[noteIndexForSpeed(value)].name);
}

float percentFromText(const char* text) {
  double number = typedNumber(text);
  if (number > 100.0) return 1.0f;
  if (number < 0.0) return 0.0f;
  return static_cast<float>(number) * percent;
}

// "5" gives (5 − 0.01) × 0.1001001 ≈ 0.4995, while "20" gives about 2 and is clamped to 1.
float speedFromHertzText(const char* text) {
  return clampedToUnit((static_cast<float>(typedNumber(text)) - lowestHertz) * perHertz);
}

float speedFromNoteText(const char* text) {
  if (text == nullptr) return 0.0f;
  for (int32_t i = 0; i < noteCount; i++) {
    if (std::strcmp(noteTable[i].name, text) == 0) return static_cast<float>(i) * perNote;
  }
  return 0.0f;
}

}  // namespace readout
