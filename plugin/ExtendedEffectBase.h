#pragma once
#include "plugin/EffectBase.h"
#include "plugin/HostTimeInfo.h"

// Answers the host's second-generation opcodes 25 to 68; most operations decline by default.
class ExtendedEffectBase : public EffectBase {
 public:
  ExtendedEffectBase(HostCallback callback, int32_t programCount, int32_t paramCount);

  intptr_t dispatch(int32_t opcode, int32_t index, int32_t value, void* ptr, float opt) override;

  virtual EffectEditor* currentEditor();
  virtual int32_t hostWantEvents(int32_t v);
  virtual HostTimeInfo* hostTimeInfo(int32_t request);
  virtual int32_t hostTempoAt(int32_t position);
  virtual int32_t handleEvents(void* events);
  virtual int32_t hostAutomatableCount();
  virtual int32_t hostParamQuantization();
  virtual bool canAutomateParam(int32_t index);
  virtual bool paramFromText(int32_t index, char* text);
  virtual float channelParamValue(int32_t channel, int32_t index);
  virtual int32_t categoryCount();
  virtual bool writeProgramNameAt(int32_t category, int32_t index, char* text);
  virtual bool copyProgramTo(int32_t destination);
  virtual bool hostIoChanged();
  virtual bool hostNeedIdle();
  virtual bool hostResizeWindow(int32_t width, int32_t height);
  virtual float refreshSampleRate();
  virtual int32_t refreshBlockSize();
  virtual int32_t hostInputLatency();
  virtual int32_t hostOutputLatency();
  virtual int32_t hostPreviousEffect(int32_t pin);
  virtual int32_t hostNextEffect(int32_t pin);
  virtual void inputLinked(int32_t index, bool linked);
  virtual void outputLinked(int32_t index, bool linked);
  virtual bool inputInfo(int32_t index, void* info);
  virtual bool outputInfo(int32_t index, void* info);
  virtual int32_t category();
  virtual int32_t hostReplaceOrAccumulate();
  virtual int32_t hostProcessLevel();
  virtual int32_t hostAutomationState();
  virtual void setFlagAsync(bool on);
  virtual void setFlagOwnBuffer(bool on);
  virtual int32_t currentPosition();
  virtual void* destinationBuffer();
  virtual bool hostOfflineRead(void* task, int32_t option, bool source);
  virtual bool hostOfflineWrite(void* task, int32_t option);
  virtual bool hostOfflineStart(void* files, int32_t count, int32_t newCount);
  virtual bool hostOfflinePass();
  virtual bool hostOfflineMetaPass();
  virtual bool offlineAnnounce(void* files, int32_t count, bool start);
  virtual bool offlineSetup(void* tasks, int32_t count);
  virtual bool offlineExecute(void* tasks, int32_t count);
  virtual int32_t offlinePassCount();
  virtual int32_t offlineMetaPassCount();
  virtual void hostSetOutputRate(float rate);
  virtual bool hostSpeakerLayout(void* a, void* b);
  virtual bool hostVendorText(char* text);
  virtual bool hostProductText(char* text);
  virtual int32_t hostVendorVersion();
  virtual int32_t hostVendorExtension(int32_t a, int32_t b, void* c, float d);
  virtual bool hostSupports(char* text);
  virtual void setFlagInstrument(bool on);
  virtual void setFlagSilentWhenStopped(bool on);
  virtual int32_t hostLanguage();
  virtual int32_t hostOpenWindow(void* window);
  virtual bool hostCloseWindow(void* window);
  virtual void* hostDirectory();
  virtual bool hostRefreshDisplay();
  virtual bool processVariableBlock(void* block);
  virtual bool setSpeakerLayout(void* input, void* output);
  virtual void changeBlockSizeAndRate(int32_t frames, float rate);
  virtual bool setBypassed(bool bypassed);
  virtual bool writeEffectName(char* text);
  virtual bool writeErrorText(char* text);
  virtual bool writeVendorText(char* text);
  virtual bool writeProductText(char* text);
  virtual int32_t vendorVersionNumber();
  virtual int32_t vendorExtension(int32_t index, int32_t value, void* ptr, float opt);
  virtual int32_t supportsFeature(char* text);
  virtual void* iconHandle();
  virtual bool moveView(int32_t x, int32_t y);
  virtual int32_t tailSize();
  virtual int32_t onIdle();
  virtual bool paramProperties(int32_t index, void* properties);
  virtual bool wantsKeys();
  virtual int32_t interfaceVersion();
  virtual int32_t writeNoteProgramName(int32_t channel, void* name);
  virtual int32_t currentNoteProgram(int32_t channel, void* program);
  virtual int32_t writeNoteProgramCategory(int32_t channel, void* category);
  virtual bool noteProgramsChanged(int32_t channel);
  virtual bool writeNoteKeyName(int32_t channel, void* name);
  virtual bool beginProgramLoad();
  virtual bool endProgramLoad();
  virtual bool hostBeginEdit(int32_t index);
  virtual bool hostEndEdit(int32_t index);
  virtual bool hostOpenFileSelector(void* selector);

 private:
  bool askHost(int32_t opcode, int32_t index = 0, int32_t value = 0, void* ptr = nullptr, float opt = 0.0f);
  intptr_t dispatchEditorKey(int32_t opcode, int32_t index, int32_t value, float opt);
};
