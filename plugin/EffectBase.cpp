/*
 * Binds a C-style effect record to a C++ object. The record's entry points are free functions that
 * recover the object from the record's effectObject field and forward to its virtual methods, so
 * the host only ever holds the record. The constructor fills the record with defaults that the
 * setters change later, and flags are set or cleared one bit at a time. dispatch turns each host
 * opcode into a virtual call whose defaults do nothing or write empty text, while callHost goes
 * the other way through the callback stored at construction.
 */
#include "plugin/EffectBase.h"

#include <cmath>
#include <cstring>

#include "plugin/HostText.h"
#include "plugin/Opcodes.h"

namespace {

intptr_t dispatchThroughRecord(EffectRecord* record, int32_t opcode, int32_t index, int32_t value, void* ptr,
                               float opt) {
  EffectBase* effect = effectOf(record);
  intptr_t result = effect->dispatch(opcode, index, value, ptr, opt);
  // The close opcode is dispatched first so onClose runs, then the object is deleted; the record
  // is a member of that object, so it is gone too and the host must not use it again.
  if (opcode != OP_CLOSE) return result;
  delete effect;
  return 1;
}

void processAddingThroughRecord(EffectRecord* record, float** inputs, float** outputs, int32_t frames) {
  effectOf(record)->processAdding(inputs, outputs, frames);
}

void processOverwritingThroughRecord(EffectRecord* record, float** inputs, float** outputs, int32_t frames) {
  effectOf(record)->processOverwriting(inputs, outputs, frames);
}

void setParamThroughRecord(EffectRecord* record, int32_t index, float value) {
  effectOf(record)->setParamValue(index, value);
}

float getParamThroughRecord(EffectRecord* record, int32_t index) { return effectOf(record)->paramValue(index); }

bool isUsableSampleRate(float rate) { return std::isfinite(rate) && rate > 0.0f; }

}  // namespace

// Valid only for records filled by EffectBase's constructor, which stores this in effectObject.
EffectBase* effectOf(EffectRecord* record) { return static_cast<EffectBase*>(record->effectObject); }

EffectBase::EffectBase(HostCallback callback, int32_t programCount, int32_t paramCount)
    : hostCallback_(callback), programCount_(programCount), paramCount_(paramCount) {
  // Zeroing first leaves every field not set below, such as flags, latency and both quality
  // values, at zero.
  memset(&record_, 0, sizeof record_);
  record_.magic = effectRecordMagic;
  record_.dispatchEntry = dispatchThroughRecord;
  record_.processAddingEntry = processAddingThroughRecord;
  record_.setParamEntry = setParamThroughRecord;
  record_.getParamEntry = getParamThroughRecord;
  record_.programCount = programCount;
  record_.paramCount = paramCount;
  record_.inputCount = 1;
  record_.outputCount = 2;
  record_.rateRatio = 1.0f;
  record_.effectObject = this;
  record_.processOverwritingEntry = processOverwritingThroughRecord;
  record_.effectId = fourCharCode("NoEf");
  record_.effectVersion = 1;
}

EffectBase::~EffectBase() = default;

void EffectBase::adoptEditor(std::unique_ptr<EffectEditor> editor) {
  editor_ = std::move(editor);
  // The editor flag follows whether an editor is held, so adopting null clears it.
  setFlag(EFFECT_FLAG_HAS_EDITOR, editor_ != nullptr);
}

void EffectBase::closeEditor() { editor_.reset(); }

void EffectBase::setParamValue(int32_t, float) {}
float EffectBase::paramValue(int32_t) { return 0.0f; }

// setParamValue alone stays silent toward the host; this also reports the value as an automation
// event.
void EffectBase::setParamValueNotifyHost(int32_t index, float value) {
  setParamValue(index, value);
  automateHost(index, value);
}

void EffectBase::automateHost(int32_t index, float value) { callHost(HOST_AUTOMATE, index, 0, nullptr, value); }

void EffectBase::processOverwriting(float**, float**, int32_t) {}

intptr_t EffectBase::dispatch(int32_t opcode, int32_t index, int32_t value, void* ptr, float opt) {
  switch (opcode) {
    case OP_OPEN: onOpen(); return 0;
    case OP_CLOSE: onClose(); return 0;
    case OP_SET_PROGRAM:
      // A program outside 0 to programCount-1 is ignored: with programCount 4, a request for 4
      // changes nothing.
      if (value >= 0 && value < programCount_) selectProgram(value);
      return 0;
    case OP_GET_PROGRAM: return programIndex();
    case OP_SET_PROGRAM_NAME: renameProgram(static_cast<char*>(ptr)); return 0;
    case OP_GET_PROGRAM_NAME: writeProgramName(static_cast<char*>(ptr)); return 0;
    case OP_GET_PARAM_UNIT: writeParamUnit(index, static_cast<char*>(ptr)); return 0;
    case OP_GET_PARAM_TEXT: writeParamValueText(index, static_cast<char*>(ptr)); return 0;
    case OP_GET_PARAM_NAME: writeParamName(index, static_cast<char*>(ptr)); return 0;
    // The meter value is scaled by 32767 and truncated, so 0.5 gives 16383.
    case OP_GET_METER: return static_cast<intptr_t>(meterValue() * 32767.0);
    case OP_SET_SAMPLE_RATE: changeSampleRate(opt); return 0;
    case OP_SET_BLOCK_SIZE: changeBlockSize(value); return 0;
    case OP_SET_ACTIVE:
      // Any nonzero value activates.
      if (value == 0) onDeactivate(); else onActivate();
      return 0;
    // The editor opcodes answer 0 and do nothing while no editor has been adopted.
    case OP_EDITOR_GET_RECT: return editor_ ? editor_->reportBounds(static_cast<EditorRect**>(ptr)) : 0;
    case OP_EDITOR_OPEN: return editor_ ? editor_->attachWindow(ptr) : 0;
    case OP_EDITOR_CLOSE:
      if (editor_) editor_->detachWindow();
      return 0;
    case OP_EDITOR_IDLE:
      if (editor_) editor_->idleTick();
      return 0;
    case OP_IDENTIFY: return identifyAnswer;
    case OP_GET_STATE_BLOCK: return exportStateBlock(static_cast<void**>(ptr), index != 0);
    case OP_SET_STATE_BLOCK: return importStateBlock(ptr, value, index != 0);
    default: return 0;
  }
}

void EffectBase::onOpen() {}
void EffectBase::onClose() {}
int32_t EffectBase::programIndex() { return currentProgram_; }
void EffectBase::selectProgram(int32_t program) { currentProgram_ = program; }
void EffectBase::renameProgram(char* text) { writeHostText(text, ""); }
void EffectBase::writeProgramName(char* text) { writeHostText(text, ""); }
void EffectBase::writeParamUnit(int32_t, char* text) { writeHostText(text, ""); }
void EffectBase::writeParamValueText(int32_t, char* text) { writeHostText(text, ""); }
void EffectBase::writeParamName(int32_t, char* text) { writeHostText(text, ""); }
float EffectBase::meterValue() { return 0.0f; }
int32_t EffectBase::exportStateBlock(void**, bool) { return 0; }
int32_t EffectBase::importStateBlock(void*, int32_t, bool) { return 0; }

// A rate or size that no stream can have would poison every later computation, so it is ignored.
void EffectBase::changeSampleRate(float rate) {
  if (isUsableSampleRate(rate)) sampleRateHz_ = rate;
}

void EffectBase::changeBlockSize(int32_t frames) {
  if (frames >= 1) blockSizeFrames_ = frames;
}

void EffectBase::onDeactivate() {}
void EffectBase::onActivate() {}
void EffectBase::setEffectId(int32_t id) { record_.effectId = id; }
void EffectBase::setInputCount(int32_t count) { record_.inputCount = count; }
void EffectBase::setOutputCount(int32_t count) { record_.outputCount = count; }
void EffectBase::setFlagMeter(bool on) { setFlag(EFFECT_FLAG_METER, on); }
void EffectBase::setFlagClip(bool on) { setFlag(EFFECT_FLAG_CLIP, on); }
void EffectBase::setFlagMonoCapable(bool on) { setFlag(EFFECT_FLAG_MONO_CAPABLE, on); }
void EffectBase::setFlagOverwriting(bool on) { setFlag(EFFECT_FLAG_OVERWRITING, on); }
void EffectBase::setFlagStateBlocks(bool on) { setFlag(EFFECT_FLAG_STATE_BLOCKS, on); }
void EffectBase::setRealtimeQuality(int32_t quality) { record_.realtimeQuality = quality; }
void EffectBase::setOfflineQuality(int32_t quality) { record_.offlineQuality = quality; }
void EffectBase::setLatency(int32_t samples) { record_.latency = samples; }
float EffectBase::sampleRate() { return sampleRateHz_; }
int32_t EffectBase::blockSize() { return blockSizeFrames_; }

int32_t EffectBase::hostVersion() {
  intptr_t version = callHost(HOST_VERSION);
  // A host answering 0 is reported as version 1.
  return version == 0 ? 1 : static_cast<int32_t>(version);
}

int32_t EffectBase::hostCurrentEffectId() { return static_cast<int32_t>(callHost(HOST_CURRENT_EFFECT_ID)); }
void EffectBase::requestHostIdle() { callHost(HOST_IDLE); }
bool EffectBase::isInputLinked(int32_t pin) { return callHost(HOST_PIN_CONNECTED, pin, 0) == 0; }
bool EffectBase::isOutputLinked(int32_t pin) { return callHost(HOST_PIN_CONNECTED, pin, 1) == 0; }

void EffectBase::formatDecibels(float value, char* text) {
  // Zero and negative values have no logarithm, so they show as minus infinity in eight
  // characters.
  if (value <= 0.0f) {
    writeHostText(text, "  -oo   ");
    return;
  }
  // 20 times log10 turns an amplitude ratio into decibels: 1 gives 0, 0.5 gives about -6.02.
  formatFloat8(static_cast<float>(20.0 * std::log10(value)), text);
}

void EffectBase::formatPeriodAsHertz(float samples, char* text) {
  // A period of zero samples shows 0 rather than dividing by zero; 441 samples at 44100 Hz give
  // 100.
  formatFloat8(samples == 0.0f ? 0.0f : sampleRate() / samples, text);
}

void EffectBase::formatSamplesAsMillis(float samples, char* text) {
  // 441 samples at 44100 Hz give 10 milliseconds.
  formatFloat8(samples * 1000.0f / sampleRate(), text);
}

void EffectBase::formatFloat8(float value, char* text) { writeFixedWidth8(value, text); }

void EffectBase::formatInt8(int32_t value, char* text) {
  // Values of 100000000 and above would need more than eight digits, so a fixed marker text is
  // written instead.
  if (value >= 100000000) {
    writeHostText(text, " Huge!  ");
    return;
  }
  writeHostInt(text, value, "%7lld", 9);
}

intptr_t EffectBase::callHost(int32_t opcode, int32_t index, int32_t value, void* ptr, float opt) {
  // Without a host callback every query answers 0, which hostVersion then reports as version 1.
  return hostCallback_ ? hostCallback_(&record_, opcode, index, value, ptr, opt) : 0;
}

void EffectBase::setFlag(int32_t bit, bool on) {
  if (on) record_.flags |= bit; else record_.flags &= ~bit;
}
