#pragma once
#include <memory>
#include <string>

#include "hosting/HostedEffect.h"
#include "hosting/LoadedModule.h"

// What a host program answers an effect: a version, and the transport record it chooses (none by
// default, which tells a synchronised effect that there is no transport).
class ToolHost : public HostServices {
 public:
  HostTimeInfo* timeInfo(int32_t) override { return timeInfoAnswer; }

  HostTimeInfo* timeInfoAnswer = nullptr;
};

// Throws ToolError when the module does not load or exports no `main`.
std::unique_ptr<LoadedModule> loadModule(const std::string& path);

// Creates an effect through the module's `main`; throws ToolError when `main` declines or hands back
// something that is not an effect record.
std::unique_ptr<HostedEffect> createEffect(const LoadedModule& module, HostServices& host, const std::string& path);
