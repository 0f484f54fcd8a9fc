#pragma once
#include <cstddef>

// The texts of the editor's read-outs and what typed texts convert to. Formatting writes into the
// caller's buffer (at most `capacity` bytes, cut); reading takes a comma as the decimal mark, and a
// text that holds no number reads as 0.
namespace readout {

constexpr size_t textCapacity = 32;

// "50%" for 0.5: the nearest whole percent.
void formatPercent(float value, char* text);
// "5.0Hz" for 0.5: the free-running rate, 0.01 to 10 Hz.
void formatSpeedHertz(float value, char* text);
// The note the Speed value selects while Sync is on ("1/1" for 0).
void formatNoteName(float value, char* text);

// A percentage typed by the user, clamped to 0..1.
float percentFromText(const char* text);
// A rate in Hz typed by the user, as a Speed value clamped to 0..1.
float speedFromHertzText(const char* text);
// The note name typed exactly as listed; 0 (the note "1/1") for any other text.
float speedFromNoteText(const char* text);

}  // namespace readout
