/*
 * Declares the second dispatch layer over EffectBase: dispatch covers one band of host opcodes and
 * passes the rest down, calling one operation per opcode. The host* methods send requests the
 * other way through callHost. Only members marked virtual can be overridden in a way that dispatch
 * reaches; dispatch always calls the versions defined here for the others.
 */
#pragma once
#include "plugin/EffectBase.h"
#include "plugin/HostTimeInfo.h"

// Answers the host's second-generation opcodes 25 to 68; most operations decline by default.
class ExtendedEffectBase : public EffectBase {
 public:
  ExtendedEffectBase(HostCallback callback, int32_t programCount, int32_t paramCount);

  // Overrides EffectBase::dispatch; opcodes outside its band still reach the base version through
  // it.
  intptr_t dispatch(int32_t opcode, int32_t index, int32_t value, void* ptr, float opt) override;

  // The same pointer as editor(): null when the effect has no editor.
  EffectEditor* currentEditor();
  int32_t hostWantEvents(int32_t v);
  // Virtual, so a subclass can supply its own time info; the default returns the host's answer as
  // a pointer.
  virtual HostTimeInfo* hostTimeInfo(int32_t request);
  int32_t hostTempoAt(int32_t position);
  // Not virtual: dispatch calls this version, so a subclass method with the same name hides it but
  // is never reached through OP_PROCESS_EVENTS.
  int32_t handleEvents(void* events);
  int32_t hostAutomatableCount();
  int32_t hostParamQuantization();
  bool canAutomateParam(int32_t index);
  virtual bool paramFromText(int32_t index, char* text);
  float channelParamValue(int32_t channel, int32_t index);
  int32_t categoryCount();
  virtual bool writeProgramNameAt(int32_t category, int32_t index, char* text);
  bool copyProgramTo(int32_t destination);
  bool hostIoChanged();
  bool hostNeedIdle();
  bool hostResizeWindow(int32_t width, int32_t height);
  // Both ask the host first and then return sampleRate() or blockSize().
  virtual float refreshSampleRate();
  virtual int32_t refreshBlockSize();
  int32_t hostInputLatency();
  int32_t hostOutputLatency();
  int32_t hostPreviousEffect(int32_t pin);
  int32_t hostNextEffect(int32_t pin);
  void inputLinked(int32_t index, bool linked);
  void outputLinked(int32_t index, bool linked);
  bool inputInfo(int32_t index, void* info);
  bool outputInfo(int32_t index, void* info);
  // Virtual; the default reads the instrument bit from the record's flags.
  virtual int32_t category();
  int32_t hostReplaceOrAccumulate();
  int32_t hostProcessLevel();
  int32_t hostAutomationState();
  void setFlagAsync(bool on);
  void setFlagOwnBuffer(bool on);
  int32_t currentPosition();
  void* destinationBuffer();
  bool hostOfflineRead(void* task, int32_t option, bool source);
  bool hostOfflineWrite(void* task, int32_t option);
  bool hostOfflineStart(void* files, int32_t count, int32_t newCount);
  bool hostOfflinePass();
  bool hostOfflineMetaPass();
  bool offlineAnnounce(void* files, int32_t count, bool start);
  bool offlineSetup(void* tasks, int32_t count);
  bool offlineExecute(void* tasks, int32_t count);
  int32_t offlinePassCount();
  int32_t offlineMetaPassCount();
  void hostSetOutputRate(float rate);
  bool hostSpeakerLayout(void* a, void* b);
  bool hostVendorText(char* text);
  bool hostProductText(char* text);
  int32_t hostVendorVersion();
  int32_t hostVendorExtension(int32_t a, int32_t b, void* c, float d);
  bool hostSupports(char* text);
  void setFlagInstrument(bool on);
  void setFlagSilentWhenStopped(bool on);
  int32_t hostLanguage();
  int32_t hostOpenWindow(void* window);
  bool hostCloseWindow(void* window);
  void* hostDirectory();
  bool hostRefreshDisplay();
  bool processVariableBlock(void* block);
  bool setSpeakerLayout(void* input, void* output);
  void changeBlockSizeAndRate(int32_t frames, float rate);
  // As with the other non-virtual handlers, redefining this in a subclass does not change what
  // dispatch answers for OP_SET_BYPASS.
  bool setBypassed(bool bypassed);
  bool writeEffectName(char* text);
  bool writeErrorText(char* text);
  virtual bool writeVendorText(char* text);
  bool writeProductText(char* text);
  virtual int32_t vendorVersionNumber();
  virtual int32_t vendorExtension(int32_t index, int32_t value, void* ptr, float opt);
  int32_t supportsFeature(char* text);
  void* iconHandle();
  bool moveView(int32_t x, int32_t y);
  int32_t tailSize();
  virtual int32_t onIdle();
  bool paramProperties(int32_t index, void* properties);
  bool wantsKeys();
  int32_t interfaceVersion();
  int32_t writeNoteProgramName(int32_t channel, void* name);
  int32_t currentNoteProgram(int32_t channel, void* program);
  int32_t writeNoteProgramCategory(int32_t channel, void* category);
  bool noteProgramsChanged(int32_t channel);
  bool writeNoteKeyName(int32_t channel, void* name);
  bool beginProgramLoad();
  bool endProgramLoad();
  // Virtual, so a subclass can change how the start and end of a parameter edit reach the host.
  virtual bool hostBeginEdit(int32_t index);
  virtual bool hostEndEdit(int32_t index);
  virtual bool hostOpenFileSelector(void* selector);

 private:
  // Private shorthand for callHost that turns any nonzero answer into true.
  bool askHost(int32_t opcode, int32_t index = 0, int32_t value = 0, void* ptr = nullptr, float opt = 0.0f);
  // Shared by the key-down and key-up opcodes; needs an editor, else answers 0.
  intptr_t dispatchEditorKey(int32_t opcode, int32_t index, int32_t value, float opt);
};
