#include "effect/PluginEffect.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "core/NoteTable.h"
#include "editor/PluginEditor.h"
#include "plugin/HostText.h"
#include "plugin/HostTimeInfo.h"

namespace {

constexpr const char* unknownText = "???";
constexpr const char* vendorName = "Quennbrik";
constexpr int32_t effectCategory = 1;

// The vendor extension by which a host passes mouse-wheel turns to the editor.
constexpr int32_t wheelExtensionIndex = 0x71704341;
constexpr int32_t wheelExtensionValue = 0x57686565;

constexpr int32_t tempoAndPosition = TIME_TEMPO_VALID | TIME_POSITION_VALID;

constexpr uint32_t allParameters = (1u << ParamCount) - 1;

}  // namespace

PluginEffect::PluginEffect(HostCallback callback) : ExtendedEffectBase(callback, factoryProgramCount, ParamCount) {
  for (int32_t p = 0; p < factoryProgramCount; ++p) {
    snprintf(programNames[p], programNameCapacity, "%s", factoryPrograms[p].name);
    for (int32_t i = 0; i < ParamCount; ++i) programParams_[p][i].store(factoryPrograms[p].values[i]);
  }
  setInputCount(2);
  setOutputCount(2);
  setEffectId(fourCharCode("Drv3"));
  setFlagMonoCapable(true);
  setFlagOverwriting(true);
  adoptEditor(std::unique_ptr<EffectEditor>(new (std::nothrow) PluginEditor(this)));
}

// The editor edits this effect: it goes while the effect is whole, whether the host closed the
// effect with the panel still open or never closed it at all.
PluginEffect::~PluginEffect() { closeEditor(); }

EffectBase* createEffectInstance(HostCallback callback) { return new (std::nothrow) PluginEffect(callback); }

void PluginEffect::storeParam(int32_t index, float value) {
  currentParams()[index].store(value, std::memory_order_relaxed);
}

// The value is made valid here, where it enters, so nothing downstream sees NaN or a value
// outside 0..1.
void PluginEffect::setParamValue(int32_t index, float value) {
  if (!isParam(index)) return;
  storeParam(index, clampToUnit(value));
  hostChanges_.fetch_or(1u << index, std::memory_order_release);
}

float PluginEffect::paramValue(int32_t index) {
  return isParam(index) ? currentParams()[index].load(std::memory_order_relaxed) : 0.0f;
}

float PluginEffect::parameterValue(int32_t index) { return paramValue(index); }

uint32_t PluginEffect::takeHostChanges() { return hostChanges_.exchange(0, std::memory_order_acquire); }

void PluginEffect::setParameterByUser(int32_t index, float value) {
  if (!isParam(index)) return;
  value = clampToUnit(value);
  storeParam(index, value);
  automateHost(index, value);
}

void PluginEffect::beginEdit(int32_t index) { hostBeginEdit(index); }
void PluginEffect::endEdit(int32_t index) { hostEndEdit(index); }

void PluginEffect::selectProgram(int32_t program) {
  currentProgram = program;
  hostChanges_.fetch_or(allParameters, std::memory_order_release);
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
  writeHostText(text, isParam(index) ? parameterTable[index].name : unknownText);
}

void PluginEffect::writeParamUnit(int32_t index, char* text) {
  writeHostText(text, isParam(index) ? hostUnit(index, syncIsOn()) : unknownText);
}

void PluginEffect::writeParamValueText(int32_t index, char* text) {
  if (!isParam(index)) return writeHostText(text, unknownText);
  char value[hostTextCapacity];
  formatHostValue(index, paramValue(index), syncIsOn(), value, sizeof value);
  writeHostText(text, value);
}

// A typed value reaches an open editor as any host change does.
bool PluginEffect::paramFromText(int32_t index, char* text) {
  if (!isParam(index)) return false;
  if (text == nullptr) return true;
  setParamValue(index, valueFromHostText(index, text));
  return true;
}

int32_t PluginEffect::category() { return effectCategory; }

bool PluginEffect::writeVendorText(char* text) {
  writeHostText(text, vendorName);
  return true;
}

int32_t PluginEffect::vendorExtension(int32_t index, int32_t value, void*, float opt) {
  if (editor() == nullptr || index != wheelExtensionIndex || value != wheelExtensionValue) return 0;
  return editor()->wheelMoved(opt) ? 1 : 0;
}

int32_t PluginEffect::programSlot() { return currentProgram; }

void PluginEffect::onActivate() { processor.reset(); }

void PluginEffect::processAdding(float** inputs, float** outputs, int32_t frames) {
  processBlock(inputs, outputs, frames, OutputMode::Add);
}

void PluginEffect::processOverwriting(float** inputs, float** outputs, int32_t frames) {
  processBlock(inputs, outputs, frames, OutputMode::Replace);
}

void PluginEffect::processBlock(float** inputs, float** outputs, int32_t frames, OutputMode mode) {
  float values[ParamCount];
  for (int32_t i = 0; i < ParamCount; ++i) values[i] = currentParams()[i].load(std::memory_order_relaxed);
  Transport storage;
  const Transport* transport = Processor::followsTempo(values) ? hostTransport(storage) : nullptr;
  processor.process(inputs, outputs, frames, values, sampleRate(), transport, mode);
}

const Transport* PluginEffect::hostTransport(Transport& storage) {
  const HostTimeInfo* info = hostTimeInfo(tempoAndPosition);
  if (info == nullptr || (info->timeFlags & tempoAndPosition) != tempoAndPosition) return nullptr;
  storage = {info->tempoBpm, info->positionQuarters, (info->timeFlags & TIME_CHANGED) != 0};
  return &storage;
}
