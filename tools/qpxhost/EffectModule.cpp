#include "EffectModule.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "ToolError.h"
#include "TypedValueCheck.h"
#include "plugin/Opcodes.h"

namespace {

bool sameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool isIndex(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

std::string quotedList(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "\"" : ", \"") + name + "\"";
  return list;
}

}  // namespace

std::string defaultModulePath() { return pathBesideExecutable(moduleFileName); }

std::unique_ptr<LoadedModule> loadModule(const std::string& path) {
  // The dynamic loader looks for a bare file name on the library path only; a user means the one here.
  bool bareName = path.find('/') == std::string::npos;
  auto module = std::make_unique<LoadedModule>(bareName ? "./" + path : path);
  if (module->entry() == nullptr) throw ToolError("cannot load module " + path + ": " + module->error());
  return module;
}

std::string chosenModulePath(const Options& options) {
  return options.modulePath.empty() ? defaultModulePath() : options.modulePath;
}

OpenedEffect::OpenedEffect(const std::string& path)
    : path(path), module_(loadModule(path)), effect_(createEffect(*module_, host, path)) {}

std::unique_ptr<HostedEffect> createEffect(const LoadedModule& module, HostServices& host, const std::string& path) {
  auto effect = std::make_unique<HostedEffect>(module.entry(), host);
  if (effect->record() == nullptr) throw ToolError("module " + path + ": main returned no effect");
  if (effect->record()->magic != effectRecordMagic) {
    effect->abandon();
    throw ToolError("module " + path + ": main returned a record without the QpxP magic");
  }
  return effect;
}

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
  int32_t count = effect.record()->programCount;
  if (isIndex(indexOrName)) {
    if (indexOrName.size() < 10 && std::stol(indexOrName) < count) return static_cast<int32_t>(std::stol(indexOrName));
    throw ToolError("unknown program " + indexOrName + ": the module has programs 0 to " + std::to_string(count - 1));
  }
  std::vector<std::string> names = programNames(effect);
  for (size_t p = 0; p < names.size(); ++p) {
    if (sameIgnoringCase(names[p], indexOrName)) return static_cast<int32_t>(p);
  }
  throw ToolError("unknown program \"" + indexOrName + "\"; the programs are " + quotedList(names));
}

int32_t findParam(HostedEffect& effect, const std::string& name) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < effect.record()->paramCount; ++i) {
    names.push_back(effect.readText(OP_GET_PARAM_NAME, i));
    if (sameIgnoringCase(names.back(), name)) return i;
  }
  throw ToolError("unknown parameter \"" + name + "\"; the parameters are " + quotedList(names));
}

namespace {

// Tells the user when the module read a typed text differently from how it was written.
void warnWhenMisread(HostedEffect& effect, int32_t param, const TypedValue& typed) {
  std::string readOut = effect.readText(OP_GET_PARAM_TEXT, param);
  if (readsAsTyped(typed.text, readOut, effect.readText(OP_GET_PARAM_UNIT, param))) return;
  fprintf(stderr, "qpxhost: warning: --set %s=%s reads as \"%s\" (host value %g)\n", typed.param.c_str(),
          typed.text.c_str(), readOut.c_str(), static_cast<double>(effect.param(param)));
}

}  // namespace

void setTypedValue(HostedEffect& effect, int32_t param, const TypedValue& typed) {
  std::vector<char> buffer(typed.text.begin(), typed.text.end());
  buffer.push_back('\0');
  if (effect.dispatch(OP_PARAM_FROM_TEXT, param, 0, buffer.data()) == 0) {
    throw ToolError("the module does not take typed values for \"" + typed.param + "\"; try --set-raw");
  }
  warnWhenMisread(effect, param, typed);
}
