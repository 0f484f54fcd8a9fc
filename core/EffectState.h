#pragma once
#include <atomic>
#include <cstdint>

#include "core/FactoryPrograms.h"
#include "core/Parameters.h"

// The state every front end keeps for one instance: the values of each program, the current
// program, the programs' names, and the marks of the parameters a host changed since an editor last
// looked. A host may set values and change programs from its audio thread or its UI thread while
// the other processes or shows them, so the values, the current program and the marks are atomic:
// a value lands in the program that was current when it was stored, and a block reads all of its
// values from one program. Nothing here allocates or waits.
class EffectState {
 public:
  static constexpr int32_t longestProgramName = 64;

  // The factory programs, the first one current.
  EffectState();

  int32_t program() const { return program_.load(std::memory_order_acquire); }
  // Marks every parameter, so an editor shows the program at its next idle. Numbers outside the
  // programs are ignored.
  void selectProgram(int32_t program);

  // The current program's value; 0 for an index that names no parameter.
  float value(int32_t index) const;
  // Every value of the current program, for a block of processing.
  void readValues(float (&values)[ParamCount]) const;
  // Every value of any program, for keeping them all; numbers outside the programs read as zeros.
  void readValues(int32_t program, float (&values)[ParamCount]) const;
  // A kept program's values (made valid) and name, in place of what it held; marked for an editor
  // when it is the current one. Numbers outside the programs are ignored.
  void restoreProgram(int32_t program, const float (&values)[ParamCount], const char* name);
  // A host's value, made valid here where it enters, and marked for an editor.
  void setFromHost(int32_t index, float value);
  // A user's value from an editor, made valid and not marked: the editor already shows it. Returns
  // what was stored.
  float setFromUser(int32_t index, float value);
  // The parameters a host changed since the last call, one bit per index (1 << index).
  uint32_t takeHostChanges() { return hostChanges_.exchange(0, std::memory_order_acquire); }

  // Names belong to the host's dispatch thread: renaming is not a real-time operation.
  const char* programName(int32_t program) const;
  // The current program's name becomes `name`, cut to the longest a host takes.
  void renameProgram(const char* name);

 private:
  float store(int32_t index, float value);

  std::atomic<float> values_[factoryProgramCount][ParamCount];
  std::atomic<int32_t> program_{0};
  std::atomic<uint32_t> hostChanges_{0};
  char names_[factoryProgramCount][longestProgramName + 1];
};
