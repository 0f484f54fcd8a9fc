/*
 * Connects the host interface to the running effect. Parameter and program calls go to the shared
 * EffectState, audio blocks go to the EffectInstance, and the editor's edits reach the host
 * through the Notifier calls. The editor is handed the binding rather than the effect, so host
 * changes and editor changes meet in the same state. Each block first brings the instance's sample
 * rate in line with the host's. When readValues() reports true, it then passes on the host's tempo
 * and position, and only then processes.
 */
#include "effect/PluginEffect.h"

#include <cstring>
#include <memory>
#include <new>

#include "core/NoteTable.h"
#include "core/Identity.h"
#include "editor/PluginEditor.h"
#include "plugin/HostText.h"
#include "plugin/HostTimeInfo.h"
#include "plugin/Opcodes.h"

namespace {

constexpr const char* unknownText = "???";
constexpr int32_t effectCategory = 1;

constexpr int32_t tempoAndPosition = TIME_TEMPO_VALID | TIME_POSITION_VALID;

}  // namespace

// The initialisers rely on declaration order: state_ refers into instance_, and binding_ needs
// state_, so instance_ must be built first.
PluginEffect::PluginEffect(HostCallback callback)
    : ExtendedEffectBase(callback, factoryProgramCount, ParamCount), instance_(sampleRate()), state_(instance_.state()), binding_(state_, *this) {
  setInputCount(2);
  setOutputCount(2);
  setEffectId(fourCharCode(effectCode));
  setFlagMonoCapable(true);
  setFlagOverwriting(true);
  // A failed allocation gives a null editor pointer rather than an exception.
  adoptEditor(std::unique_ptr<EffectEditor>(new (std::nothrow) PluginEditor(&binding_)));
}

// The editor edits this effect: it goes while the effect is whole, whether the host closed the
// effect with the panel still open or never closed it at all.
PluginEffect::~PluginEffect() { closeEditor(); }

// Returns null instead of throwing when memory runs out.
EffectBase* createEffectInstance(HostCallback callback) { return new (std::nothrow) PluginEffect(callback); }

// Host writes go through setFromHost, which is also the path typed values take in paramFromText.
void PluginEffect::setParamValue(int32_t index, float value) { state_.setFromHost(index, value); }

float PluginEffect::paramValue(int32_t index) { return state_.value(index); }

void PluginEffect::automate(int32_t index, float value) { automateHost(index, value); }

void PluginEffect::beginEdit(int32_t index) { hostBeginEdit(index); }
void PluginEffect::endEdit(int32_t index) { hostEndEdit(index); }

int32_t PluginEffect::programIndex() { return state_.program(); }

void PluginEffect::selectProgram(int32_t program) { state_.selectProgram(program); }

void PluginEffect::renameProgram(char* text) { state_.renameProgram(text); }

void PluginEffect::writeProgramName(char* text) { writeHostText(text, state_.programName(state_.program())); }

bool PluginEffect::writeProgramNameAt(int32_t, int32_t index, char* text) {
  if (index < 0 || index >= programCount() || text == nullptr) return false;
  // Hosts list untouched programs apart by their number.
  const char* name = state_.programName(index);
  // An untouched program shows its one-based number, so index 2 gives "Init 3".
  if (strcmp(name, "Init") == 0) {
    writeHostInt(text, index + 1, "Init %lld");
  } else {
    writeHostText(text, name);
  }
  return true;
}

void PluginEffect::writeParamName(int32_t index, char* text) {
  writeHostText(text, isParam(index) ? parameterTable[index].name : unknownText);
}

void PluginEffect::writeParamUnit(int32_t index, char* text) {
  // The unit depends on whether Sync is on, so it is looked up with the current Sync state.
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
  // A null text is accepted but changes nothing.
  if (text == nullptr) return true;
  setParamValue(index, valueFromHostText(index, text));
  return true;
}

int32_t PluginEffect::category() { return effectCategory; }

bool PluginEffect::writeVendorText(char* text) {
  writeHostText(text, vendorName);
  return true;
}

// Hosts show and compare the vendor version as one number; 1.2.3 is 1203 (minor and patch below 10).
int32_t PluginEffect::vendorVersionNumber() { return versionMajor * 1000 + versionMinor * 100 + versionPatch; }

int32_t PluginEffect::vendorExtension(int32_t index, int32_t value, void*, float opt) {
  // Only the wheel extension is answered, and only while an editor exists. It returns 1 when the
  // editor took the wheel movement.
  if (editor() == nullptr || index != wheelExtensionIndex || value != wheelExtensionValue) return 0;
  return editor()->wheelMoved(opt) ? 1 : 0;
}

void PluginEffect::onActivate() { instance_.reset(); }

void PluginEffect::processAdding(float** inputs, float** outputs, int32_t frames) {
  processBlock(inputs, outputs, frames, OutputMode::Add);
}

void PluginEffect::processOverwriting(float** inputs, float** outputs, int32_t frames) {
  processBlock(inputs, outputs, frames, OutputMode::Replace);
}

// The rate is the one the host interface keeps, read at every block, so that whatever keeps it is
// what the processing runs at.
void PluginEffect::processBlock(float** inputs, float** outputs, int32_t frames, OutputMode mode) {
  // The instance learns of a new rate before any other step of the block, so the position and the
  // processing below both use it.
  if (!sameBits(sampleRate(), instance_.sampleRate())) instance_.changeSampleRate(sampleRate());
  if (instance_.readValues()) {
    if (std::optional<PositionMessage> position = hostPosition()) instance_.receive(*position);
  }
  instance_.process(inputs, outputs, frames, mode);
}

std::optional<PositionMessage> PluginEffect::hostPosition() {
  const HostTimeInfo* info = hostTimeInfo(tempoAndPosition);
  // Tempo and position must both be flagged valid; otherwise the block gets no position.
  if (info == nullptr || (info->timeFlags & tempoAndPosition) != tempoAndPosition) return std::nullopt;
  PositionMessage position;
  position.beatsPerMinute = info->tempoBpm;
  position.beat = info->positionQuarters;
  // TIME_CHANGED marks a jump in the host's position.
  position.jumped = (info->timeFlags & TIME_CHANGED) != 0;
  return position;
}
