#pragma once
#include <cstdint>
#include <string>

#include "hosting/LoadedModule.h"
#include "plugin/HostTimeInfo.h"

// What a host program answers when the effect asks; override what the program cares about.
class HostServices {
 public:
  virtual ~HostServices() = default;
  virtual intptr_t version() { return 2400; }
  // `request` holds the flags of the fields the effect wants valid.
  virtual HostTimeInfo* timeInfo(int32_t /*request*/) { return nullptr; }
  virtual void automate(int32_t, float) {}
  virtual void beginEdit(int32_t) {}
  virtual void endEdit(int32_t) {}
  virtual void idle() {}
  // Every other host opcode.
  virtual intptr_t otherRequest(int32_t, int32_t, int32_t, void*, float) { return 0; }
};

// One effect created through a module's `main`, driven as a host drives it; closed on destruction.
class HostedEffect {
 public:
  HostedEffect(ModuleMain entry, HostServices& services);
  ~HostedEffect();
  HostedEffect(const HostedEffect&) = delete;
  HostedEffect& operator=(const HostedEffect&) = delete;

  // Null when `main` declined to create an effect.
  EffectRecord* record() const { return record_; }

  intptr_t dispatch(int32_t opcode, int32_t index = 0, int32_t value = 0, void* ptr = nullptr, float opt = 0.0f);
  // Runs a text opcode on a zeroed buffer far larger than the module may write, and returns the text.
  std::string readText(int32_t opcode, int32_t index = 0, int32_t value = 0);
  void setParam(int32_t index, float value);
  float param(int32_t index);
  void processAdding(float** inputs, float** outputs, int32_t frames);
  void processOverwriting(float** inputs, float** outputs, int32_t frames);
  // Sends the close opcode; the record is gone afterwards.
  intptr_t close();
  // Lets go of a record too broken to be closed through its own dispatcher.
  void abandon() { record_ = nullptr; }

  // The opening sequence of a typical host: open, sample rate, block size, program, active on.
  void start(float sampleRate, int32_t blockSize, int32_t program = 0);
  // Switches processing off again, as a host does before closing.
  void stop();

 private:
  EffectRecord* record_ = nullptr;
};

// The size of the buffers readText hands the module; tests check it writes far less.
constexpr size_t hostTextBufferSize = 1024;
