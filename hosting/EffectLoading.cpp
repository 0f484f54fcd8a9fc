#include "hosting/EffectLoading.h"

#include "commandline/ToolError.h"

std::unique_ptr<LoadedModule> loadModule(const std::string& path) {
  // The dynamic loader looks for a bare file name on the library path only; a user means the one here.
  bool bareName = path.find('/') == std::string::npos;
  auto module = std::make_unique<LoadedModule>(bareName ? "./" + path : path);
  if (module->entry() == nullptr) throw ToolError("cannot load module " + path + ": " + module->error());
  return module;
}

std::unique_ptr<HostedEffect> createEffect(const LoadedModule& module, HostServices& host, const std::string& path) {
  auto effect = std::make_unique<HostedEffect>(module.entry(), host);
  if (effect->record() == nullptr) throw ToolError("module " + path + ": main returned no effect");
  if (effect->record()->magic != effectRecordMagic) {
    effect->abandon();
    throw ToolError("module " + path + ": main returned a record without the QpxP magic");
  }
  return effect;
}
