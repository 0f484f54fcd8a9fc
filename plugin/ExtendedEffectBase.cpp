/*
 * Implements the second dispatch layer: opcodes from OP_PROCESS_EVENTS to OP_END_PROGRAM_LOAD are
 * turned into calls of the operations below, with bool answers reduced to 1 or 0. Every other
 * opcode goes on to EffectBase::dispatch. The host* methods run the other way, passing an opcode
 * and arguments through callHost and converting the intptr_t answer to a bool, an int or a
 * pointer. Most default operations decline, answering false, 0 or null, until a subclass overrides
 * the virtual ones.
 */
#include "plugin/ExtendedEffectBase.h"

#include <cmath>

#include "plugin/KeyStroke.h"
#include "plugin/Opcodes.h"

namespace {

// Dispatch answers are intptr_t; true becomes 1 and false 0.
intptr_t asFlag(bool answer) { return answer ? 1 : 0; }

// The host sends key modifiers as a float; anything that is not a plain number becomes no modifier.
uint8_t lowByteOfTruncated(float opt) {
  // The negated comparison is also true for NaN and both infinities. It keeps any value whose size
  // is 2^31 or more away from the float-to-int32 conversion, which would be undefined there.
  if (!(std::fabs(opt) < 2147483648.0f)) return 0;
  // Truncates toward zero, then keeps the low eight bits: 3.7 gives 3, and 300.0 gives 300, whose
  // low byte is 44.
  return static_cast<uint8_t>(static_cast<int32_t>(opt));
}

}  // namespace

ExtendedEffectBase::ExtendedEffectBase(HostCallback callback, int32_t programCount, int32_t paramCount)
    : EffectBase(callback, programCount, paramCount) {}

intptr_t ExtendedEffectBase::dispatch(int32_t opcode, int32_t index, int32_t value, void* ptr, float opt) {
  // Only the band is handled here; an opcode below or above it is answered by the base dispatcher.
  if (opcode < OP_PROCESS_EVENTS || opcode > OP_END_PROGRAM_LOAD) {
    return EffectBase::dispatch(opcode, index, value, ptr, opt);
  }
  // The text opcodes all receive their buffer through ptr; only the cases that take text use this
  // cast.
  char* text = static_cast<char*>(ptr);
  switch (opcode) {
    case OP_PROCESS_EVENTS: return handleEvents(ptr);
    case OP_CAN_AUTOMATE: return asFlag(canAutomateParam(index));
    case OP_PARAM_FROM_TEXT: return asFlag(paramFromText(index, text));
    case OP_GET_CATEGORY_COUNT: return categoryCount();
    // The host's value is passed as the category and index as the program within it, matching
    // writeProgramNameAt's parameter order.
    case OP_GET_PROGRAM_NAME_AT: return asFlag(writeProgramNameAt(value, index, text));
    case OP_COPY_PROGRAM: return asFlag(copyProgramTo(index));
    // Link changes always answer 1 whatever the handler does; any nonzero value counts as linked.
    case OP_INPUT_LINKED: inputLinked(index, value != 0); return 1;
    case OP_OUTPUT_LINKED: outputLinked(index, value != 0); return 1;
    case OP_GET_INPUT_INFO: return asFlag(inputInfo(index, ptr));
    case OP_GET_OUTPUT_INFO: return asFlag(outputInfo(index, ptr));
    case OP_GET_CATEGORY: return category();
    case OP_GET_POSITION: return currentPosition();
    case OP_GET_DESTINATION: return reinterpret_cast<intptr_t>(destinationBuffer());
    // A bool converted to uint8_t is 0 or 1, so these answer like asFlag.
    case OP_OFFLINE_ANNOUNCE: return static_cast<uint8_t>(offlineAnnounce(ptr, value, index != 0));
    case OP_OFFLINE_SETUP: return static_cast<uint8_t>(offlineSetup(ptr, value));
    case OP_OFFLINE_EXECUTE: return static_cast<uint8_t>(offlineExecute(ptr, value));
    case OP_PROCESS_VARIABLE: return asFlag(processVariableBlock(ptr));
    case OP_SET_SPEAKER_LAYOUT: return asFlag(setSpeakerLayout(reinterpret_cast<void*>(static_cast<intptr_t>(value)), ptr));
    // The frame count arrives in value and the rate in opt; both are applied and the opcode always
    // answers 1.
    case OP_SET_BLOCK_AND_RATE: changeBlockSizeAndRate(value, opt); return 1;
    case OP_SET_BYPASS: return asFlag(setBypassed(value != 0));
    case OP_GET_EFFECT_NAME: return asFlag(writeEffectName(text));
    case OP_GET_ERROR_TEXT: return asFlag(writeErrorText(text));
    case OP_GET_VENDOR_TEXT: return asFlag(writeVendorText(text));
    case OP_GET_PRODUCT_TEXT: return asFlag(writeProductText(text));
    case OP_GET_VENDOR_VERSION: return vendorVersionNumber();
    case OP_VENDOR_EXTENSION: return vendorExtension(index, value, ptr, opt);
    case OP_SUPPORTS: return supportsFeature(text);
    case OP_GET_TAIL: return tailSize();
    case OP_IDLE: return onIdle();
    case OP_GET_ICON: return reinterpret_cast<intptr_t>(iconHandle());
    case OP_MOVE_VIEW: return asFlag(moveView(index, value));
    case OP_GET_PARAM_PROPERTIES: return asFlag(paramProperties(index, ptr));
    case OP_KEYS_WANTED: return wantsKeys() ? 0 : 1;
    case OP_GET_INTERFACE_VERSION: return interfaceVersion();
    // Both key opcodes share one handler, which tells them apart by opcode.
    case OP_EDITOR_KEY_DOWN:
    case OP_EDITOR_KEY_UP: return dispatchEditorKey(opcode, index, value, opt);
    // With no editor the knob mode is declined with 0.
    case OP_EDITOR_KNOB_MODE: return editor() ? editor()->chooseKnobMode(value) : 0;
    case OP_GET_NOTE_PROGRAM_NAME: return writeNoteProgramName(index, ptr);
    case OP_GET_CURRENT_NOTE_PROGRAM: return currentNoteProgram(index, ptr);
    case OP_GET_NOTE_PROGRAM_CATEGORY: return writeNoteProgramCategory(index, ptr);
    case OP_NOTE_PROGRAMS_CHANGED: return asFlag(noteProgramsChanged(index));
    case OP_GET_NOTE_KEY_NAME: return asFlag(writeNoteKeyName(index, ptr));
    case OP_BEGIN_PROGRAM_LOAD: return asFlag(beginProgramLoad());
    case OP_END_PROGRAM_LOAD: return asFlag(endProgramLoad());
    // An opcode inside the band with no case of its own answers 0.
    default: return 0;
  }
}

// Keys go only to an existing editor; with none, both key opcodes answer 0.
intptr_t ExtendedEffectBase::dispatchEditorKey(int32_t opcode, int32_t index, int32_t value, float opt) {
  if (editor() == nullptr) return 0;
  // The fields come from index, the low byte of value (0x141 keeps 0x41) and the modifier byte
  // truncated from opt, in that order.
  KeyStroke key{index, static_cast<uint8_t>(value), lowByteOfTruncated(opt)};
  // Anything but OP_EDITOR_KEY_DOWN counts as a release; OP_EDITOR_KEY_UP is the only other opcode
  // that reaches here.
  return opcode == OP_EDITOR_KEY_DOWN ? editor()->handleKeyPress(key) : editor()->handleKeyRelease(key);
}

// Any nonzero host answer counts as yes; with no callback callHost gives 0, so every question then
// answers false.
bool ExtendedEffectBase::askHost(int32_t opcode, int32_t index, int32_t value, void* ptr, float opt) {
  return callHost(opcode, index, value, ptr, opt) != 0;
}

EffectEditor* ExtendedEffectBase::currentEditor() { return editor(); }
// v goes to the host as value with index 0, and the answer is cut to int32_t.
int32_t ExtendedEffectBase::hostWantEvents(int32_t v) { return static_cast<int32_t>(callHost(HOST_WANT_EVENTS, 0, v)); }

HostTimeInfo* ExtendedEffectBase::hostTimeInfo(int32_t request) {
  // The host's answer is taken as a pointer; with no callback it is null, so callers must check it
  // before reading through it.
  return reinterpret_cast<HostTimeInfo*>(callHost(HOST_GET_TIME_INFO, 0, request));
}

int32_t ExtendedEffectBase::hostTempoAt(int32_t position) {
  return static_cast<int32_t>(callHost(HOST_TEMPO_AT, 0, position));
}

// Ignores the events and answers 0.
int32_t ExtendedEffectBase::handleEvents(void*) { return 0; }
int32_t ExtendedEffectBase::hostAutomatableCount() { return static_cast<int32_t>(callHost(HOST_AUTOMATABLE_COUNT)); }
int32_t ExtendedEffectBase::hostParamQuantization() { return static_cast<int32_t>(callHost(HOST_PARAM_QUANTIZATION)); }
// Every index is reported as automatable.
bool ExtendedEffectBase::canAutomateParam(int32_t) { return true; }
bool ExtendedEffectBase::paramFromText(int32_t, char*) { return false; }
float ExtendedEffectBase::channelParamValue(int32_t, int32_t) { return 0.0f; }
int32_t ExtendedEffectBase::categoryCount() { return 1; }
bool ExtendedEffectBase::writeProgramNameAt(int32_t, int32_t, char*) { return false; }
bool ExtendedEffectBase::copyProgramTo(int32_t) { return false; }
bool ExtendedEffectBase::hostIoChanged() { return askHost(HOST_IO_CHANGED); }
bool ExtendedEffectBase::hostNeedIdle() { return askHost(HOST_NEED_IDLE); }
bool ExtendedEffectBase::hostResizeWindow(int32_t width, int32_t height) { return askHost(HOST_RESIZE_WINDOW, width, height); }

// Asks the host, but returns what sampleRate() reports after the call rather than the host's
// answer.
float ExtendedEffectBase::refreshSampleRate() {
  callHost(HOST_SAMPLE_RATE);
  return sampleRate();
}

// Same pattern: the host's answer is dropped and blockSize() is returned.
int32_t ExtendedEffectBase::refreshBlockSize() {
  callHost(HOST_BLOCK_SIZE);
  return blockSize();
}

int32_t ExtendedEffectBase::hostInputLatency() { return static_cast<int32_t>(callHost(HOST_INPUT_LATENCY)); }
int32_t ExtendedEffectBase::hostOutputLatency() { return static_cast<int32_t>(callHost(HOST_OUTPUT_LATENCY)); }
int32_t ExtendedEffectBase::hostPreviousEffect(int32_t) { return static_cast<int32_t>(callHost(HOST_PREVIOUS_EFFECT)); }
int32_t ExtendedEffectBase::hostNextEffect(int32_t) { return static_cast<int32_t>(callHost(HOST_NEXT_EFFECT)); }
void ExtendedEffectBase::inputLinked(int32_t, bool) {}
void ExtendedEffectBase::outputLinked(int32_t, bool) {}
bool ExtendedEffectBase::inputInfo(int32_t, void*) { return false; }
bool ExtendedEffectBase::outputInfo(int32_t, void*) { return false; }
// Derived from the record's flags, so it follows setFlagInstrument: 2 when that bit is set,
// otherwise 0.
int32_t ExtendedEffectBase::category() { return (record().flags & EFFECT_FLAG_INSTRUMENT) ? 2 : 0; }
int32_t ExtendedEffectBase::hostReplaceOrAccumulate() { return static_cast<int32_t>(callHost(HOST_REPLACE_OR_ACCUMULATE)); }
int32_t ExtendedEffectBase::hostProcessLevel() { return static_cast<int32_t>(callHost(HOST_PROCESS_LEVEL)); }
int32_t ExtendedEffectBase::hostAutomationState() { return static_cast<int32_t>(callHost(HOST_AUTOMATION_STATE)); }
void ExtendedEffectBase::setFlagAsync(bool on) { setFlag(EFFECT_FLAG_ASYNC, on); }
void ExtendedEffectBase::setFlagOwnBuffer(bool on) { setFlag(EFFECT_FLAG_OWN_BUFFER, on); }
int32_t ExtendedEffectBase::currentPosition() { return 0; }
void* ExtendedEffectBase::destinationBuffer() { return nullptr; }

bool ExtendedEffectBase::hostOfflineRead(void* task, int32_t option, bool source) {
  // source travels as index (1 or 0), option as value and task as ptr.
  return askHost(HOST_OFFLINE_READ, source ? 1 : 0, option, task);
}

bool ExtendedEffectBase::hostOfflineWrite(void* task, int32_t option) { return askHost(HOST_OFFLINE_WRITE, 0, option, task); }

bool ExtendedEffectBase::hostOfflineStart(void* files, int32_t count, int32_t newCount) {
  // Note the order: newCount is sent as index and count as value.
  return askHost(HOST_OFFLINE_START, newCount, count, files);
}

bool ExtendedEffectBase::hostOfflinePass() { return askHost(HOST_OFFLINE_PASS); }
bool ExtendedEffectBase::hostOfflineMetaPass() { return askHost(HOST_OFFLINE_META_PASS); }
bool ExtendedEffectBase::offlineAnnounce(void*, int32_t, bool) { return false; }
bool ExtendedEffectBase::offlineSetup(void*, int32_t) { return false; }
bool ExtendedEffectBase::offlineExecute(void*, int32_t) { return false; }
int32_t ExtendedEffectBase::offlinePassCount() { return 0; }
int32_t ExtendedEffectBase::offlineMetaPassCount() { return 0; }
// The rate travels in opt, the only float argument; the host's answer is not used.
void ExtendedEffectBase::hostSetOutputRate(float rate) { callHost(HOST_SET_OUTPUT_RATE, 0, 0, nullptr, rate); }

bool ExtendedEffectBase::hostSpeakerLayout(void* a, void* b) {
  return askHost(HOST_SPEAKER_LAYOUT, 0, static_cast<int32_t>(reinterpret_cast<intptr_t>(a)), b);
}

bool ExtendedEffectBase::hostVendorText(char* text) { return askHost(HOST_VENDOR_TEXT, 0, 0, text); }
bool ExtendedEffectBase::hostProductText(char* text) { return askHost(HOST_PRODUCT_TEXT, 0, 0, text); }
int32_t ExtendedEffectBase::hostVendorVersion() { return static_cast<int32_t>(callHost(HOST_VENDOR_VERSION)); }

int32_t ExtendedEffectBase::hostVendorExtension(int32_t a, int32_t b, void* c, float d) {
  // All four arguments pass through unchanged; the intptr_t answer is cut to int32_t.
  return static_cast<int32_t>(callHost(HOST_VENDOR_EXTENSION, a, b, c, d));
}

bool ExtendedEffectBase::hostSupports(char* text) { return askHost(HOST_SUPPORTS, 0, 0, text); }
void ExtendedEffectBase::setFlagInstrument(bool on) { setFlag(EFFECT_FLAG_INSTRUMENT, on); }
void ExtendedEffectBase::setFlagSilentWhenStopped(bool on) { setFlag(EFFECT_FLAG_SILENT_WHEN_STOPPED, on); }
int32_t ExtendedEffectBase::hostLanguage() { return static_cast<int32_t>(callHost(HOST_LANGUAGE)); }
int32_t ExtendedEffectBase::hostOpenWindow(void* window) { return static_cast<int32_t>(callHost(HOST_OPEN_WINDOW, 0, 0, window)); }
bool ExtendedEffectBase::hostCloseWindow(void* window) { return askHost(HOST_CLOSE_WINDOW, 0, 0, window); }
// The host's intptr_t answer is reinterpreted as a pointer; it is null with no callback.
void* ExtendedEffectBase::hostDirectory() { return reinterpret_cast<void*>(callHost(HOST_DIRECTORY)); }
bool ExtendedEffectBase::hostRefreshDisplay() { return askHost(HOST_REFRESH_DISPLAY); }
bool ExtendedEffectBase::processVariableBlock(void*) { return false; }
bool ExtendedEffectBase::setSpeakerLayout(void*, void*) { return false; }

void ExtendedEffectBase::changeBlockSizeAndRate(int32_t frames, float rate) {
  // Block size first: changeSampleRate is virtual, so an override of it runs only after
  // changeBlockSize has returned.
  changeBlockSize(frames);
  changeSampleRate(rate);
}

bool ExtendedEffectBase::setBypassed(bool) { return false; }
bool ExtendedEffectBase::writeEffectName(char*) { return false; }
bool ExtendedEffectBase::writeErrorText(char*) { return false; }
bool ExtendedEffectBase::writeVendorText(char*) { return false; }
bool ExtendedEffectBase::writeProductText(char*) { return false; }
int32_t ExtendedEffectBase::vendorVersionNumber() { return 0; }
int32_t ExtendedEffectBase::vendorExtension(int32_t, int32_t, void*, float) { return 0; }
int32_t ExtendedEffectBase::supportsFeature(char*) { return 0; }
void* ExtendedEffectBase::iconHandle() { return nullptr; }
bool ExtendedEffectBase::moveView(int32_t, int32_t) { return false; }
int32_t ExtendedEffectBase::tailSize() { return 0; }
int32_t ExtendedEffectBase::onIdle() { return 0; }
bool ExtendedEffectBase::paramProperties(int32_t, void*) { return false; }
bool ExtendedEffectBase::wantsKeys() { return false; }
// A fixed number, answered as is for OP_GET_INTERFACE_VERSION.
int32_t ExtendedEffectBase::interfaceVersion() { return 2200; }
int32_t ExtendedEffectBase::writeNoteProgramName(int32_t, void*) { return 0; }
// Declines with -1 rather than 0.
int32_t ExtendedEffectBase::currentNoteProgram(int32_t, void*) { return -1; }
int32_t ExtendedEffectBase::writeNoteProgramCategory(int32_t, void*) { return 0; }
bool ExtendedEffectBase::noteProgramsChanged(int32_t) { return false; }
bool ExtendedEffectBase::writeNoteKeyName(int32_t, void*) { return false; }
bool ExtendedEffectBase::beginProgramLoad() { return false; }
bool ExtendedEffectBase::endProgramLoad() { return false; }
bool ExtendedEffectBase::hostBeginEdit(int32_t index) { return askHost(HOST_BEGIN_EDIT, index); }
bool ExtendedEffectBase::hostEndEdit(int32_t index) { return askHost(HOST_END_EDIT, index); }

bool ExtendedEffectBase::hostOpenFileSelector(void* selector) {
  // A null selector answers false without calling the host, since && stops at the first false
  // operand.
  return selector != nullptr && askHost(HOST_OPEN_FILE_SELECTOR, 0, 0, selector);
}
