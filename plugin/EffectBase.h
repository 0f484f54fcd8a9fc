#pragma once
#include <cstdint>
#include <memory>

#include "plugin/EffectEditor.h"
#include "plugin/EffectRecord.h"
#include "plugin/HostCallback.h"

// Root of every effect: owns the record the host holds, keeps the stream settings and the editor,
// and turns the host's opcodes 0 to 24 into calls of the operations below.
class EffectBase {
 public:
  EffectBase(HostCallback callback, int32_t programCount, int32_t paramCount);
  virtual ~EffectBase();

  virtual void setParamValue(int32_t index, float value);
  virtual float paramValue(int32_t index);
  virtual void setParamValueNotifyHost(int32_t index, float value);
  virtual void processAdding(float** inputs, float** outputs, int32_t frames) = 0;
  virtual void processOverwriting(float** inputs, float** outputs, int32_t frames);
  virtual intptr_t dispatch(int32_t opcode, int32_t index, int32_t value, void* ptr, float opt);
  void onOpen();
  void onClose();
  virtual int32_t programIndex();
  virtual void selectProgram(int32_t program);
  virtual void renameProgram(char* text);
  virtual void writeProgramName(char* text);
  virtual void writeParamUnit(int32_t index, char* text);
  virtual void writeParamValueText(int32_t index, char* text);
  virtual void writeParamName(int32_t index, char* text);
  float meterValue();
  int32_t exportStateBlock(void** data, bool programOnly);
  int32_t importStateBlock(void* data, int32_t byteCount, bool programOnly);
  virtual void changeSampleRate(float rate);
  void changeBlockSize(int32_t frames);
  void onDeactivate();
  virtual void onActivate();
  virtual void setEffectId(int32_t id);
  virtual void setInputCount(int32_t count);
  virtual void setOutputCount(int32_t count);
  void setFlagMeter(bool on);
  void setFlagClip(bool on);
  virtual void setFlagMonoCapable(bool on);
  virtual void setFlagOverwriting(bool on);
  void setFlagStateBlocks(bool on);
  void setRealtimeQuality(int32_t quality);
  void setOfflineQuality(int32_t quality);
  void setLatency(int32_t samples);
  virtual float sampleRate();
  virtual int32_t blockSize();
  virtual int32_t hostVersion();
  virtual int32_t hostCurrentEffectId();
  virtual void requestHostIdle();
  virtual bool isInputLinked(int32_t pin);
  virtual bool isOutputLinked(int32_t pin);
  virtual void formatDecibels(float value, char* text);
  virtual void formatPeriodAsHertz(float samples, char* text);
  void formatSamplesAsMillis(float samples, char* text);
  virtual void formatFloat8(float value, char* text);
  virtual void formatInt8(int32_t value, char* text);

  // The editor, owned here from adoption to the effect's end; null when the effect has none.
  EffectEditor* editor() const { return editor_.get(); }
  // Takes the editor over and tells the host the effect has one.
  void adoptEditor(std::unique_ptr<EffectEditor> editor);
  // Closes and destroys the editor. An effect whose editor edits the effect itself calls this from
  // its own destructor: the editor ends the gestures it has open through the effect, which must
  // still be whole then.
  void closeEditor();

  // The record the host holds this effect by.
  EffectRecord& record() { return record_; }
  int32_t programCount() const { return programCount_; }
  int32_t paramCount() const { return paramCount_; }

 protected:
  // Keeps a rate as it is, checked or not: for an effect that checks rates its own way.
  void keepSampleRate(float rate) { sampleRateHz_ = rate; }
  // Sends a host opcode with this effect's record; 0 when there is no callback.
  intptr_t callHost(int32_t opcode, int32_t index = 0, int32_t value = 0, void* ptr = nullptr, float opt = 0.0f);
  void setFlag(int32_t bit, bool on);
  // Tells the host a parameter changed by the effect's own hand (its editor), for its automation.
  void automateHost(int32_t index, float value);

 private:
  float sampleRateHz_ = 44100.0f;
  int32_t blockSizeFrames_ = 1024;
  HostCallback hostCallback_;
  int32_t programCount_;
  int32_t paramCount_;
  EffectRecord record_;
  std::unique_ptr<EffectEditor> editor_;
  int32_t currentProgram_ = 0;
};

// The effect behind a record the host hands back.
EffectBase* effectOf(EffectRecord* record);
