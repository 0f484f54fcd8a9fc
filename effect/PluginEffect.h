#pragma once
#include <cstdint>

#include "effect/Parameters.h"
#include "plugin/ExtendedEffectBase.h"
#include "plugin/ModuleEntry.h"

class PluginEditor;

// The swept filter and comb effect: nine parameters, nine programs, stereo in and out.
class PluginEffect : public ExtendedEffectBase {
 public:
  explicit PluginEffect(HostCallback callback);

  void setParamValue(int32_t index, float value) override;
  float paramValue(int32_t index) override;
  void processAdding(float** inputs, float** outputs, int32_t frames) override;
  void processOverwriting(float** inputs, float** outputs, int32_t frames) override;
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
  int32_t vendorExtension(int32_t index, int32_t value, void* ptr, float opt) override;

  virtual int32_t programSlot();

  static constexpr int32_t programNameCapacity = 129;
  static constexpr int32_t longestProgramName = 64;
  static constexpr int32_t delayLength = 2048;

  // Also the base's editorObject, which owns it; kept with its own type for the parameter changes.
  PluginEditor* editor = nullptr;
  float programParams[factoryProgramCount][ParamCount];
  char programNames[factoryProgramCount][programNameCapacity];

  float lfoPhase[2];
  float appliedStereo;
  float lowState[2];
  float tuning[2];
  float bandState[2];
  float damping;
  float delayLine[2][delayLength];
  int32_t delayWrite;
  int32_t delayRead;
  float appliedTone;
  float denormalGuard;
  bool lfoRestart;
  double lastPosition = 0.0;

 private:
  bool isValidParam(int32_t index) const { return index >= 0 && index < ParamCount; }
  float* currentParams() { return programParams[currentProgram]; }
};
