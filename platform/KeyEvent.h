#pragma once
#include <cstdint>

// A key press as every backend reports it to a frame, whatever the window system's own key codes.
namespace platform {

enum class KeyCode : int32_t {
  Other,  // a key with no code of its own here; `text` says what it types, if anything
  Tab,
  Enter,
  Escape,
  Space,
  Up,
  Down,
  Left,
  Right,
  PageUp,
  PageDown,
  Home,
  End,
  Delete,
  Backspace,
};

struct KeyEvent {
  KeyCode code;
  // The printable character the key types with the modifiers held, or 0.
  char text;
  // The buttons and modifiers held, as InputFlag bits.
  int32_t state;
};

}  // namespace platform
