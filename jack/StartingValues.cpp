/*
 * Applies the command line's starting values to an EffectState: the chosen program first, then
 * each typed value in the order given. Each value is parsed as host text, stored, then formatted
 * back and compared with what was typed. A mismatch throws ToolError, so the tool refuses to start
 * with a value the user did not write.
 */
#include "jack/StartingValues.h"

#include "commandline/Choices.h"
#include "commandline/ToolError.h"
#include "commandline/TypedValueCheck.h"

namespace {

std::vector<std::string> programNames(const EffectState& state) {
  std::vector<std::string> names;
  for (int32_t p = 0; p < factoryProgramCount; ++p) names.emplace_back(state.programName(p));
  return names;
}

std::vector<std::string> parameterNames() {
  std::vector<std::string> names;
  for (const ParameterInfo& info : parameterTable) names.emplace_back(info.name);
  return names;
}

// A value that sounds plausible and wrong is worse than a refusal at the start.
void setTyped(EffectState& state, const std::string& name, const std::string& text) {
  // The names list follows parameterTable's order, so the position chooseParameter returns is used
  // directly as the parameter index.
  int32_t index = chooseParameter(parameterNames(), name);
  state.setFromHost(index, valueFromHostText(index, text.c_str()));
  // The readout uses Sync as the state holds it now, so a --set of Sync earlier in the list
  // already changes how later values read.
  bool syncOn = isOn(state.value(ParamSync));
  char readout[valueTextCapacity];
  formatHostValue(index, state.value(index), syncOn, readout, sizeof readout);
  if (!readsAsTyped(text, readout, hostUnit(index, syncOn))) {
    throw ToolError("--set " + name + "=" + text + " reads as \"" + readout + "\"; write the value as the panel shows it");
  }
}

}  // namespace

void applyStartingValues(EffectState& state, const ApplicationOptions& options) {
  if (options.program) state.selectProgram(chooseProgram(programNames(state), *options.program));
  for (const auto& [name, text] : options.typedValues) setTyped(state, name, text);
}
