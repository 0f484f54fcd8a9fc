#pragma once
#include "core/EffectState.h"
#include "editor/EditedEffect.h"

// The effect as the panel edits it in the JACK application: the state itself. There is no host to
// tell of a user's change or of a drag's start and end; the process callback reads the state.
class StateEditedEffect final : public EditedEffect {
 public:
  explicit StateEditedEffect(EffectState& state) : state_(state) {}

  float parameterValue(int32_t index) override { return state_.value(index); }
  uint32_t takeHostChanges() override { return state_.takeHostChanges(); }
  void setParameterByUser(int32_t index, float value) override { state_.setFromUser(index, value); }
  void beginEdit(int32_t) override {}
  void endEdit(int32_t) override {}

 private:
  EffectState& state_;
};
