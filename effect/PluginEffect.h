#pragma once
#include <cstdint>

#include "editor/EffectBinding.h"
#include "instance/EffectInstance.h"
#include "plugin/ExtendedEffectBase.h"
#include "plugin/ModuleEntry.h"

// The Qpx module: the host interface around the running effect, and the editor it creates, which
// edits the effect through a binding. The editor takes the host's changes at its idle and never runs
// on the host's calling thread.
class PluginEffect : public ExtendedEffectBase, private EffectBinding::Notifier {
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
  bool paramFromText(int32_t index, char* text) override;
  bool writeProgramNameAt(int32_t category, int32_t index, char* text) override;
  int32_t category() override;
  bool writeVendorText(char* text) override;
  int32_t vendorVersionNumber() override;
  int32_t vendorExtension(int32_t index, int32_t value, void* ptr, float opt) override;

  const Processor& processor() const { return instance_.processor(); }

 private:
  // What the host hears of the editor's user.
  void beginEdit(int32_t index) override;
  void automate(int32_t index, float value) override;
  void endEdit(int32_t index) override;
  bool syncIsOn() const { return isOn(state_.value(ParamSync)); }
  void processBlock(float** inputs, float** outputs, int32_t frames, OutputMode mode);
  // Where the host stands for this block, when it delivers both tempo and position.
  std::optional<PositionMessage> hostPosition();

  EffectInstance instance_;
  EffectState& state_;
  EffectBinding binding_;
};
