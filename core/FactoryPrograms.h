#pragma once
#include <cstdint>

#include "core/Parameters.h"

struct FactoryProgram {
  const char* name;
  float values[ParamCount];
};

constexpr int32_t factoryProgramCount = 9;

extern const FactoryProgram factoryPrograms[factoryProgramCount];

// A fresh effect's values are the first program's.
inline float defaultValue(int32_t index) { return factoryPrograms[0].values[index]; }
