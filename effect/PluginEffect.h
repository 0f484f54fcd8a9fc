#pragma once
#include <cstdint>

#include "editor/EditedEffect.h"
#include "instance/EffectInstance.h"
#include "plugin/ExtendedEffectBase.h"
#include "plugin/ModuleEntry.h"

// The Qpx module: the host interface around the processing core and the effect's state, and the
// editor it creates. The editor takes the host's changes at its idle and never runs on the host's
// calling thread.
class PluginEffect : public ExtendedEffectBase, public EditedEffect {
 public:
  explicit PluginEffect(HostCallback callback);
  ~PluginEffect() override;

  void setParamValue(int32_t index, float value) override;
  float paramValue(int32_t index) override;
  void processAdding(float** inputs, float** outputs, int32_t frames) override;
  void processOverwriting(float** inputs, float** outputs, int32_t frames) override;
  int32_t programIndex() override;
  void selectProgram(int32_t program) override;
  void renameProgram(char* text) override;
  void writeProgramName(char* text) override;
  void writeParamUnit(int32_t index, char* text) override;
  void writeParamValueText(int32_t index, char* text) override;
  void writeParamName(int32_t index, char* text) override;
  void onActivate() override;
  void changeSampleRate(float rate) override;
  bool paramFromText(int32_t index, char* text) override;
  bool writeProgramNameAt(int32_t category, int32_t index, char* text) override;
  int32_t category() override;
  bool writeVendorText(char* text) override;
  int32_t vendorVersionNumber() override;
  int32_t vendorExtension(int32_t index, int32_t value, void* ptr, float opt) override;

  float parameterValue(int32_t index) override;
  uint32_t takeHostChanges() override;
  void setParameterByUser(int32_t index, float value) override;
  void beginEdit(int32_t index) override;
  void endEdit(int32_t index) override;

  const Processor& processor() const { return instance_.processor(); }

 private:
  bool syncIsOn() const { return isOn(state_.value(ParamSync)); }
  void processBlock(float** inputs, float** outputs, int32_t frames, OutputMode mode);
  // Where the host stands for this block, when it delivers both tempo and position.
  std::optional<PositionMessage> hostPosition();

  EffectInstance instance_;
  EffectState& state_;
};
