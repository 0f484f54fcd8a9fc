/*
 * Keeps every program's parameter values in atomic slots indexed by program and parameter, with
 * the current program and the host-change marks as atomics beside them. Each write is clamped by
 * store() and lands in the program current at that moment. setFromHost, selectProgram and a
 * restore of the current program OR bits into hostChanges_, which an editor drains with
 * takeHostChanges. Names are plain char arrays written with snprintf and cut to their size.
 */
#include "core/EffectState.h"

#include <cstdio>

namespace {

// One bit per parameter, the mark of a whole program's change: with ParamCount 9 it is 0x1FF.
constexpr uint32_t allParameters = (1u << ParamCount) - 1;

bool isProgram(int32_t program) { return program >= 0 && program < factoryProgramCount; }

}  // namespace

EffectState::EffectState() {
  for (int32_t p = 0; p < factoryProgramCount; ++p) {
    std::snprintf(names_[p], sizeof names_[p], "%s", factoryPrograms[p].name);
    for (int32_t i = 0; i < ParamCount; ++i) values_[p][i].store(factoryPrograms[p].values[i], std::memory_order_relaxed);
  }
}

void EffectState::selectProgram(int32_t program) {
  if (!isProgram(program)) return;
  program_.store(program, std::memory_order_release);
  hostChanges_.fetch_or(allParameters, std::memory_order_release);
}

float EffectState::value(int32_t index) const {
  return isParam(index) ? values_[program()][index].load(std::memory_order_relaxed) : 0.0f;
}

void EffectState::readValues(float (&values)[ParamCount]) const {
  // The current program is read once, so the whole block's values come from one program even if
  // another thread selects a new one during the loop.
  const std::atomic<float>* slots = values_[program()];
  for (int32_t i = 0; i < ParamCount; ++i) values[i] = slots[i].load(std::memory_order_relaxed);
}

void EffectState::readValues(int32_t program, float (&values)[ParamCount]) const {
  for (int32_t i = 0; i < ParamCount; ++i) {
    values[i] = isProgram(program) ? values_[program][i].load(std::memory_order_relaxed) : 0.0f;
  }
}

void EffectState::restoreProgram(int32_t program, const float (&values)[ParamCount], const char* name) {
  if (!isProgram(program)) return;
  for (int32_t i = 0; i < ParamCount; ++i) values_[program][i].store(clampToUnit(values[i]), std::memory_order_relaxed);
  if (name != nullptr) std::snprintf(names_[program], sizeof names_[program], "%s", name);
  if (program == this->program()) hostChanges_.fetch_or(allParameters, std::memory_order_release);
}

float EffectState::store(int32_t index, float value) {
  value = clampToUnit(value);
  values_[program()][index].store(value, std::memory_order_relaxed);
  return value;
}

void EffectState::setFromHost(int32_t index, float value) {
  if (!isParam(index)) return;
  store(index, value);
  hostChanges_.fetch_or(1u << index, std::memory_order_release);
}

float EffectState::setFromUser(int32_t index, float value) { return isParam(index) ? store(index, value) : 0.0f; }

const char* EffectState::programName(int32_t program) const { return isProgram(program) ? names_[program] : ""; }

void EffectState::renameProgram(const char* name) {
  if (name != nullptr) std::snprintf(names_[program()], sizeof names_[0], "%s", name);
}
