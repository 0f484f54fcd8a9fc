#pragma once
#include <cstdint>

// What an editor may ask of the effect it edits, and all it may ask. Each plug-in format's adapter
// provides it. Values are the stored ones, always finite and within 0..1; the parameter table
// (core/Parameters.h) says what each one means.
class EditedEffect {
 public:
  virtual float parameterValue(int32_t index) = 0;
  // The parameters a host changed since the last call, one bit per index (1 << index); the call
  // clears them. The editor's own changes are not among them.
  virtual uint32_t takeHostChanges() = 0;
  // A user's change: stored (made valid first) and told to the host.
  virtual void setParameterByUser(int32_t index, float value) = 0;
  // A user's drag of the parameter starts and ends; the host groups what lies between.
  virtual void beginEdit(int32_t index) = 0;
  virtual void endEdit(int32_t index) = 0;

 protected:
  ~EditedEffect() = default;
};
