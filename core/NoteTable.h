#pragma once
#include <cstdint>

enum class NoteFeel { Straight, Triplet, Dotted };

// A note value the synchronised LFO can run at: one cycle per `beats` quarter notes.
struct NoteValue {
  const char* name;
  float beats;
  NoteFeel feel;
};

constexpr int32_t noteCount = 18;

// Straight notes, then triplets (T), then dotted notes (D), each from the whole note down.
extern const NoteValue noteTable[noteCount];

// The note a Speed value selects while Sync is on, rounding to the nearest of the 18.
int32_t noteIndexForSpeed(float speed);
// The Speed value that selects a note: the notes are spread evenly over 0..1.
float speedForNote(int32_t index);
// The Speed between neighbouring notes.
float speedPerNote();
// Whether a note begins a group of another feel than the note before it (a menu's separator).
bool startsNoteGroup(int32_t index);
// The note of a name typed exactly as listed; -1 for any other text.
int32_t noteIndexForName(const char* name);
