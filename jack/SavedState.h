#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/EffectState.h"

// What the application keeps between runs: every program as the user left it, its values and its
// name, and which one is current. On disk it is a small text file a user can read and edit: the
// current program, then a section for each program headed by its number and name with a line per
// parameter by name, ended by a line "end" so that a file cut short is told from a whole one:
//
//   program = 3  # Strong Metal And LFO
//
//   [0] Slow Sweep
//   Feedback = 1  # 100%
//   ...
//   end
//
// A file of the first version held only the current program's values, without sections; it still
// reads, as the factory programs with the current one as it was.
struct SavedProgram {
  std::string name;
  float values[ParamCount] = {};
};

struct SavedState {
  // The factory programs, the first current.
  SavedState();
  const SavedProgram& current() const { return programs[program]; }

  int32_t program = 0;
  SavedProgram programs[factoryProgramCount];
};

SavedState captureState(const EffectState& state);
void restoreState(EffectState& state, const SavedState& saved);

std::string formatState(const SavedState& saved);
// The state a text holds; nothing, with the reason in `why`, for a text that is not a whole state.
std::optional<SavedState> parseState(const std::string& text, std::string& why);

// Where the state of a client of this name lives: $XDG_CONFIG_HOME/dravenhol/NAME.state, or
// ~/.config/dravenhol/NAME.state; empty when neither folder is known.
std::string stateFilePath(const std::string& clientName);

// Writes the file whole or not at all: a new file beside it, flushed to the disk, then renamed over
// the old one, so a crash at any point leaves the old state or the new one. False, with the reason,
// when it cannot.
bool writeStateFile(const std::string& path, const SavedState& saved, std::string& why);
// The state in the file; nothing when there is no file (`why` empty) or it is no whole state (`why`
// says what is wrong).
std::optional<SavedState> readStateFile(const std::string& path, std::string& why);
