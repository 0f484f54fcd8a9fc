#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Arguments.h"
#include "hosting/EffectLoading.h"

// The module qpxhost loads when no --module is given: the one built beside it, else the one
// installed with it.
std::string defaultModulePath();

// The module a command works on: the one --module names, else the default.
std::string chosenModulePath(const Options& options);

// A command's effect: its module loaded, and one effect created through `main` with qpxhost's host.
// Neither moves, since the effect holds on to both.
class OpenedEffect {
 public:
  explicit OpenedEffect(const std::string& path);
  OpenedEffect(const OpenedEffect&) = delete;
  OpenedEffect& operator=(const OpenedEffect&) = delete;

  HostedEffect& operator*() { return *effect_; }
  HostedEffect* operator->() { return effect_.get(); }

  const std::string path;
  ToolHost host;

 private:
  std::unique_ptr<LoadedModule> module_;
  std::unique_ptr<HostedEffect> effect_;
};

// Program names as a host lists them, without changing the current program.
std::vector<std::string> programNames(HostedEffect& effect);

// A program given by its index or, ignoring case, its name; throws ToolError for anything else.
int32_t findProgram(HostedEffect& effect, const std::string& indexOrName);

// A parameter given by its name, ignoring case; throws ToolError for an unknown name.
int32_t findParam(HostedEffect& effect, const std::string& name);

// Types a --set value into parameter `param` as a host would; throws ToolError when the module takes
// no typed values, and when it read the text otherwise than it was written (only warns if `lenient`).
void setTypedValue(HostedEffect& effect, int32_t param, const TypedValue& typed, bool lenient);
