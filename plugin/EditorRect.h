#pragma once
#include <cstdint>

// The rectangle of the editor's window, as the host receives it: four signed 16-bit edges, the
// bottom and right ones exclusive.
struct EditorRect {
  int16_t top;
  int16_t left;
  int16_t bottom;
  int16_t right;
};
