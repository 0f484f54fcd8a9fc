#include "EffectModule.h"

#include <unistd.h>

#include <cstdio>
#include <vector>

#include "commandline/Choices.h"
#include "commandline/ToolError.h"
#include "commandline/TypedValueCheck.h"
#include "plugin/Opcodes.h"

// Beside the tool in a build tree; in the package's library folder once installed.
std::string defaultModulePath() {
  std::string beside = pathBesideExecutable(moduleFileName);
  if (access(beside.c_str(), F_OK) == 0) return beside;
  return pathBesideExecutable(QPXHOST_INSTALLED_MODULE_DIR + moduleFileName);
}

std::string chosenModulePath(const Options& options) {
  return options.modulePath.empty() ? defaultModulePath() : options.modulePath;
}

OpenedEffect::OpenedEffect(const std::string& path)
    : path(path), module_(loadModule(path)), effect_(createEffect(*module_, host, path)) {}

std::vector<std::string> programNames(HostedEffect& effect) {
  std::vector<std::string> names;
  int32_t current = static_cast<int32_t>(effect.dispatch(OP_GET_PROGRAM));
  bool selected = false;
  for (int32_t p = 0; p < effect.record()->programCount; ++p) {
    std::vector<char> text(hostTextBufferSize, '\0');
    if (effect.dispatch(OP_GET_PROGRAM_NAME_AT, p, 0, text.data()) != 0) {
      names.emplace_back(text.data());
      continue;
    }
    // Older modules name only their current program.
    effect.dispatch(OP_SET_PROGRAM, 0, p);
    selected = true;
    names.push_back(effect.readText(OP_GET_PROGRAM_NAME));
  }
  if (selected) effect.dispatch(OP_SET_PROGRAM, 0, current);
  return names;
}

int32_t findProgram(HostedEffect& effect, const std::string& indexOrName) {
  return chooseProgram(programNames(effect), indexOrName);
}

int32_t findParam(HostedEffect& effect, const std::string& name) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < effect.record()->paramCount; ++i) names.push_back(effect.readText(OP_GET_PARAM_NAME, i));
  return chooseParameter(names, name);
}

namespace {

// A render with a value the user did not mean sounds plausible and wrong, so a text the module read
// differently from how it was written stops the command, unless the user takes it as read.
void checkReading(HostedEffect& effect, int32_t param, const TypedValue& typed, bool lenient) {
  std::string readOut = effect.readText(OP_GET_PARAM_TEXT, param);
  if (readsAsTyped(typed.text, readOut, effect.readText(OP_GET_PARAM_UNIT, param))) return;
  char value[32];
  snprintf(value, sizeof value, "%g", static_cast<double>(effect.param(param)));
  std::string reading = "--set " + typed.param + "=" + typed.text + " reads as \"" + readOut + "\" (host value " + value + ")";
  if (!lenient) throw ToolError(reading + "; write the value as the module shows it, or add --lenient");
  fprintf(stderr, "qpxhost: warning: %s\n", reading.c_str());
}

}  // namespace

void setTypedValue(HostedEffect& effect, int32_t param, const TypedValue& typed, bool lenient) {
  std::vector<char> buffer(typed.text.begin(), typed.text.end());
  buffer.push_back('\0');
  if (effect.dispatch(OP_PARAM_FROM_TEXT, param, 0, buffer.data()) == 0) {
    throw ToolError("the module does not take typed values for \"" + typed.param + "\"; try --set-raw");
  }
  checkReading(effect, param, typed, lenient);
}
