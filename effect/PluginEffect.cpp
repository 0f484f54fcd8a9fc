#include "effect/PluginEffect.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "editor/PluginEditor.h"
#include "effect/NoteTable.h"
#include "plugin/HostText.h"

namespace {

constexpr const char* paramNames[ParamCount] = {"Feedback",     "Sharpness", "Tone",         "Sync",       "Speed",
                                                 "Output Level", "Mix Level", "Enable Speed", "Mono/Stereo"};

// Speed's unit depends on Sync and is chosen where it is written.
constexpr const char* paramUnits[ParamCount] = {"%", "%", "Hz", "", "Hz", "%", "%", "", ""};

constexpr const char* unknownText = "???";

// The vendor extension by which a host passes mouse-wheel turns to the editor.
constexpr int32_t wheelExtensionIndex = 0x71704341;
constexpr int32_t wheelExtensionValue = 0x57686565;

// The processing needs values in 0..1; a host may send anything.
float clampToUnit(float value) {
  if (std::isnan(value)) return 0.0f;
  return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

bool isPercentage(int32_t index) {
  return index != ParamSync && index != ParamEnableSpeed && index != ParamMonoStereo;
}

int32_t truncatedPercent(float value) { return static_cast<int32_t>(static_cast<double>(value) * 100.0f); }

int32_t truncatedHertz(float value) { return static_cast<int32_t>(static_cast<double>(value) * 9.99f + 0.01f); }

}  // namespace

PluginEffect::PluginEffect(HostCallback callback) : ExtendedEffectBase(callback, factoryProgramCount, ParamCount) {
  for (int32_t p = 0; p < factoryProgramCount; ++p) {
    snprintf(programNames[p], programNameCapacity, "%s", factoryPrograms[p].name);
    memcpy(programParams[p], factoryPrograms[p].values, sizeof programParams[p]);
  }
  denormalGuard = 1e-7f;
  onActivate();
  setInputCount(2);
  setOutputCount(2);
  setEffectId(fourCharCode("Drv3"));
  setFlagMonoCapable(true);
  setFlagOverwriting(true);
  editor = new (std::nothrow) PluginEditor(this);
}

EffectBase* createEffectInstance(HostCallback callback) { return new (std::nothrow) PluginEffect(callback); }

void PluginEffect::setParamValue(int32_t index, float value) {
  if (isValidParam(index)) currentParams()[index] = clampToUnit(value);
  if (editor) editor->parameterChanged(index, value);
}

float PluginEffect::paramValue(int32_t index) { return isValidParam(index) ? currentParams()[index] : 0.0f; }

void PluginEffect::selectProgram(int32_t program) {
  currentProgram = program;
  for (int32_t i = 0; i < ParamCount; ++i) setParamValue(i, programParams[program][i]);
}

void PluginEffect::renameProgram(char* text) {
  if (text == nullptr) return;
  snprintf(programNames[currentProgram], longestProgramName + 1, "%s", text);
}

void PluginEffect::writeProgramName(char* text) { writeHostText(text, programNames[currentProgram]); }

bool PluginEffect::writeProgramNameAt(int32_t, int32_t index, char* text) {
  if (index < 0 || index >= programCount || text == nullptr) return false;
  // Hosts list untouched programs apart by their number.
  if (strcmp(programNames[index], "Init") == 0) {
    writeHostInt(text, index + 1, "Init %lld");
  } else {
    writeHostText(text, programNames[index]);
  }
  return true;
}

void PluginEffect::writeParamName(int32_t index, char* text) {
  writeHostText(text, isValidParam(index) ? paramNames[index] : unknownText);
}

void PluginEffect::writeParamUnit(int32_t index, char* text) {
  if (!isValidParam(index)) return writeHostText(text, unknownText);
  if (index == ParamSpeed) return writeHostText(text, isOn(currentParams()[ParamSync]) ? "Note" : "Hz");
  writeHostText(text, paramUnits[index]);
}

void PluginEffect::writeParamValueText(int32_t index, char* text) {
  if (!isValidParam(index)) return writeHostText(text, unknownText);
  float value = currentParams()[index];
  switch (index) {
    case ParamSync:
    case ParamEnableSpeed: return writeHostText(text, isOn(value) ? "On" : "Off");
    case ParamMonoStereo: return writeHostText(text, isOn(value) ? "Stereo" : "Mono");
    case ParamSpeed:
      if (isOn(currentParams()[ParamSync])) return writeHostText(text, noteTable[noteIndexForSpeed(value)].name);
      return writeHostInt(text, truncatedHertz(value));
    default: return writeHostInt(text, truncatedPercent(value));
  }
}

bool PluginEffect::paramFromText(int32_t index, char* text) {
  if (!isValidParam(index)) return false;
  if (text == nullptr) return true;
  double number = 0.0;
  if (!readLeadingNumber(text, number)) number = 0.0;
  float stored;
  if (isPercentage(index)) {
    stored = clampToUnit(static_cast<float>(number * 0.01f));
  } else {
    stored = number > 0.5 ? 1.0f : 0.0f;
  }
  currentParams()[index] = stored;
  return true;
}

int32_t PluginEffect::category() { return 1; }

bool PluginEffect::writeVendorText(char* text) {
  writeHostText(text, "Quennbrik");
  return true;
}

int32_t PluginEffect::vendorExtension(int32_t index, int32_t value, void*, float opt) {
  if (!editorObject || index != wheelExtensionIndex || value != wheelExtensionValue) return 0;
  return editorObject->wheelMoved(opt) ? 1 : 0;
}

int32_t PluginEffect::programSlot() { return currentProgram; }
