/*
 * Plays the host side of a module. The constructor calls the module's main with answerEffect as
 * the callback, and each later request from the effect is routed to the HostServices stored in its
 * record. Calls into the effect dereference the record, so record() must be non-null for them.
 * close clears the record so that destruction does not close twice.
 */
#include "hosting/HostedEffect.h"

#include <vector>

#include "plugin/Opcodes.h"

namespace {

// While `main` runs the record does not exist yet, so the services are found here.
thread_local HostServices* servicesBeingOpened = nullptr;

// hostData is set only after main returns, so requests made from inside main fall back to the
// thread's pending services.
HostServices* servicesOf(EffectRecord* record) {
  if (record != nullptr && record->hostData != nullptr) return static_cast<HostServices*>(record->hostData);
  return servicesBeingOpened;
}

intptr_t answerEffect(EffectRecord* record, int32_t opcode, int32_t index, int32_t value, void* ptr, float opt) {
  HostServices* services = servicesOf(record);
  // Requests with no services behind them answer 0.
  if (services == nullptr) return 0;
  switch (opcode) {
    case HOST_VERSION: return services->version();
    case HOST_GET_TIME_INFO: return reinterpret_cast<intptr_t>(services->timeInfo(value));
    case HOST_AUTOMATE: services->automate(index, opt); return 0;
    case HOST_BEGIN_EDIT: services->beginEdit(index); return 1;
    case HOST_END_EDIT: services->endEdit(index); return 1;
    case HOST_IDLE: services->idle(); return 0;
    default: return services->otherRequest(opcode, index, value, ptr, opt);
  }
}

}  // namespace

HostedEffect::HostedEffect(ModuleMain entry, HostServices& services) {
  if (entry == nullptr) return;
  // Set before main runs, because an effect may call back into the host while it is being created.
  servicesBeingOpened = &services;
  record_ = entry(answerEffect);
  servicesBeingOpened = nullptr;
  if (record_) record_->hostData = &services;
}

HostedEffect::~HostedEffect() { close(); }

intptr_t HostedEffect::dispatch(int32_t opcode, int32_t index, int32_t value, void* ptr, float opt) {
  return record_->dispatchEntry(record_, opcode, index, value, ptr, opt);
}

std::string HostedEffect::readText(int32_t opcode, int32_t index, int32_t value) {
  // The buffer starts zeroed, so the returned string ends where the module stopped writing, as
  // long as it wrote less than the buffer holds.
  std::vector<char> buffer(hostTextBufferSize, '\0');
  dispatch(opcode, index, value, buffer.data());
  return std::string(buffer.data());
}

void HostedEffect::setParam(int32_t index, float value) { record_->setParamEntry(record_, index, value); }
float HostedEffect::param(int32_t index) { return record_->getParamEntry(record_, index); }

void HostedEffect::processAdding(float** inputs, float** outputs, int32_t frames) {
  record_->processAddingEntry(record_, inputs, outputs, frames);
}

void HostedEffect::processOverwriting(float** inputs, float** outputs, int32_t frames) {
  record_->processOverwritingEntry(record_, inputs, outputs, frames);
}

intptr_t HostedEffect::close() {
  if (record_ == nullptr) return 0;
  intptr_t result = dispatch(OP_CLOSE);
  record_ = nullptr;
  return result;
}

void HostedEffect::start(float sampleRate, int32_t blockSize, int32_t program) {
  dispatch(OP_OPEN);
  dispatch(OP_SET_SAMPLE_RATE, 0, 0, nullptr, sampleRate);
  dispatch(OP_SET_BLOCK_SIZE, 0, blockSize);
  dispatch(OP_SET_PROGRAM, 0, program);
  dispatch(OP_SET_ACTIVE, 0, 1);
}

void HostedEffect::stop() { dispatch(OP_SET_ACTIVE, 0, 0); }
