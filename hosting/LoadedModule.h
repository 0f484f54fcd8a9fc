#pragma once
#include <string>

#include "plugin/EffectRecord.h"
#include "plugin/HostCallback.h"

using ModuleMain = EffectRecord* (*)(HostCallback callback);

// A plug-in module loaded by a host program (tests, qpxhost), unloaded again on destruction.
class LoadedModule {
 public:
  explicit LoadedModule(const std::string& path);
  ~LoadedModule();
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  // Null when the module did not load or has no `main`; error() then says why.
  ModuleMain entry() const { return entry_; }
  const std::string& error() const { return error_; }

 private:
  void* handle_ = nullptr;
  ModuleMain entry_ = nullptr;
  std::string error_;
};

// The path of a file in the folder of the running program.
std::string pathBesideExecutable(const std::string& fileName);

// The module's file name on this platform.
extern const std::string moduleFileName;
