#pragma once
#include <cstdint>

// The effect's parameters, by their index on the interface.
enum Param : int32_t {
  ParamFeedback,
  ParamSharpness,
  ParamTone,
  ParamSync,
  ParamSpeed,
  ParamOutputLevel,
  ParamMixLevel,
  ParamEnableSpeed,
  ParamMonoStereo,
  ParamCount
};

constexpr int32_t factoryProgramCount = 9;

// Switch parameters count as on above one half.
inline bool isOn(float value) { return value > 0.5f; }

struct FactoryProgram {
  const char* name;
  float values[ParamCount];
};

extern const FactoryProgram factoryPrograms[factoryProgramCount];
