#pragma once
#include <cstdint>
#include <optional>

#include "core/EffectState.h"
#include "core/TypedControls.h"
#include "editor/EditedEffect.h"

// The effect as every front end's editor edits it: a state, with the host told of the user's
// values and drags through a notifier. A front end whose host keeps Speed as two faces (the rate
// and the note, as LV2's ports do) has the binding keep both: Speed shows the face of Sync's mode,
// so toggling Sync shows the speed the host holds for the new mode. Runs on the UI thread; the
// state takes the host's changes from any thread.
class EffectBinding final : public EditedEffect {
 public:
  // What the host hears of the user: a drag's start and end, and each value as stored.
  class Notifier {
   public:
    virtual void beginEdit(int32_t index) = 0;
    virtual void automate(int32_t index, float value) = 0;
    virtual void endEdit(int32_t index) = 0;

   protected:
    ~Notifier() = default;
  };
  // For a front end with no host to tell, whose processing reads the state (the JACK application).
  static Notifier& nobody();

  EffectBinding(EffectState& state, Notifier& notifier) : state_(state), notifier_(notifier) {}

  // Speed kept as these two faces from here on; the one of Sync's mode is shown at once.
  void keepSpeedFaces(const SpeedFaces& faces);
  // A host's value, marked for the editor's next idle.
  void setFromHost(int32_t index, float value);
  // A host's value for one of Speed's faces (ControlKind::Rate or ControlKind::Note), shown while
  // its mode is on.
  void setSpeedFaceFromHost(ControlKind face, float value);

  float parameterValue(int32_t index) override { return state_.value(index); }
  uint32_t takeHostChanges() override { return state_.takeHostChanges(); }
  // The user's value stays as given (a Speed knob between two notes keeps its place); with faces
  // kept, it is the face of the mode it was set in.
  void setParameterByUser(int32_t index, float value) override;
  void beginEdit(int32_t index) override { notifier_.beginEdit(index); }
  void endEdit(int32_t index) override { notifier_.endEdit(index); }

 private:
  bool syncIsOn() const { return isOn(state_.value(ParamSync)); }
  void showSpeedOfMode();

  EffectState& state_;
  Notifier& notifier_;
  std::optional<SpeedFaces> faces_;
};
