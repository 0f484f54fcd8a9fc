#pragma once
#include <cstdint>

// A note value the synchronised LFO can run at: one cycle per `beats` quarter notes.
struct NoteValue {
  const char* name;
  float beats;
};

constexpr int32_t noteCount = 18;

// Straight notes, then triplets (T), then dotted notes (D), each from the whole note down.
extern const NoteValue noteTable[noteCount];

// The note a Speed value selects while Sync is on, rounding to the nearest of the 18.
int32_t noteIndexForSpeed(float speed);
