#pragma once
#include <cstdint>

// A key as the host reports it to the editor.
struct KeyStroke {
  int32_t character;
  uint8_t virtualKey;
  uint8_t modifiers;
};
