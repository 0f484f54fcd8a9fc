/*
 * Maps a Speed value, while Sync is on, to one of 18 note lengths spread evenly over 0..1 and
 * back, finds a note by its exact name, and marks where the table's feel changes for a menu.
 */
#include "core/NoteTable.h"

#include <cstring>

const NoteValue noteTable[noteCount] = {
    {"1/1", 4.0f, NoteFeel::Straight},        {"1/2", 2.0f, NoteFeel::Straight},
    {"1/4", 1.0f, NoteFeel::Straight},        {"1/8", 0.5f, NoteFeel::Straight},
    {"1/16", 0.25f, NoteFeel::Straight},      {"1/32", 0.125f, NoteFeel::Straight},
    {"1/1 T", 8.0f / 3, NoteFeel::Triplet},   {"1/2 T", 4.0f / 3, NoteFeel::Triplet},
    {"1/4 T", 2.0f / 3, NoteFeel::Triplet},   {"1/8 T", 1.0f / 3, NoteFeel::Triplet},
    {"1/16 T", 1.0f / 6, NoteFeel::Triplet},  {"1/32 T", 1.0f / 12, NoteFeel::Triplet},
    {"1/1 D", 6.0f, NoteFeel::Dotted},        {"1/2 D", 3.0f, NoteFeel::Dotted},
    {"1/4 D", 1.5f, NoteFeel::Dotted},        {"1/8 D", 0.75f, NoteFeel::Dotted},
    {"1/16 D", 0.375f, NoteFeel::Dotted},     {"1/32 D", 0.1875f, NoteFeel::Dotted},
};

namespace {

// Speed steps between neighbouring notes.
constexpr float noteSteps = noteCount - 1;
constexpr float speedStep = 1.0f / noteSteps;

}  // namespace

int32_t noteIndexForSpeed(float speed) {
  // Rounds to the nearest of 17 steps: speed 0.5 gives 8.5 + 0.5 = 9, the note 1/8 T. The negated
  // test sends NaN, zero and negatives to 0, and positions of 18 or more go to the last note.
  double position = static_cast<double>(speed) * noteSteps + 0.5f;
  if (!(position > 0.0)) return 0;
  return position >= noteCount ? noteCount - 1 : static_cast<int32_t>(position);
}

float speedForNote(int32_t index) { return static_cast<float>(index) * speedStep; }

float speedPerNote() { return speedStep; }

bool startsNoteGroup(int32_t index) {
  // Index 0 has no note before it; with this table the groups start at 6 (1/1 T) and 12 (1/1 D).
  return index > 0 && index < noteCount && noteTable[index].feel != noteTable[index - 1].feel;
}

int32_t noteIndexForName(const char* name) {
  if (name == nullptr) return -1;
  for (int32_t i = 0; i < noteCount; i++) {
    if (std::strcmp(noteTable[i].name, name) == 0) return i;
  }
  return -1;
}
