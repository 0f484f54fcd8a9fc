/*
 * Forwards user values and drags to a notifier. When Speed has two faces, it stores the user's
 * Speed in the face of the current Sync mode, and after any change to Sync it shows the face of
 * the new mode.
 */
#include "editor/EffectBinding.h"

namespace {

class Nobody final : public EffectBinding::Notifier {
 public:
  void beginEdit(int32_t) override {}
  void automate(int32_t, float) override {}
  void endEdit(int32_t) override {}
};

}  // namespace

// A function-local static, so every binding with no host shares one object.
EffectBinding::Notifier& EffectBinding::nobody() {
  static Nobody nobody;
  return nobody;
}

void EffectBinding::keepSpeedFaces(const SpeedFaces& faces) {
  faces_ = faces;
  showSpeedOfMode();
}

void EffectBinding::setFromHost(int32_t index, float value) {
  state_.setFromHost(index, value);
  if (index == ParamSync) showSpeedOfMode();
}

void EffectBinding::setSpeedFaceFromHost(ControlKind face, float value) {
  // Without kept faces, a face value from the host is dropped.
  if (!faces_) return;
  (face == ControlKind::Note ? faces_->note : faces_->rate) = value;
  showSpeedOfMode();
}

void EffectBinding::setParameterByUser(int32_t index, float value) {
  if (!isParam(index)) return;
  // The face and the host both get the validated value, not the raw one.
  value = state_.setFromUser(index, value);
  if (faces_ && index == ParamSpeed) (syncIsOn() ? faces_->note : faces_->rate) = value;
  notifier_.automate(index, value);
  if (index == ParamSync) showSpeedOfMode();
}

// Shown as the host's change, so the editor moves the Speed control at its idle.
void EffectBinding::showSpeedOfMode() {
  if (faces_) state_.setFromHost(ParamSpeed, faces_->speed(syncIsOn()));
}
