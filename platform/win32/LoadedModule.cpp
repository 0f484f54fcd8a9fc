/*
 * Loads a library on construction, keeps its handle and its exported main, and records a readable
 * error when either is missing; the destructor frees whatever was loaded.
 */
#include "hosting/LoadedModule.h"

#include <windows.h>

const char* const moduleFileName = "Dravenhol.dll";

LoadedModule::LoadedModule(const std::string& path) {
  HMODULE module = LoadLibraryA(path.c_str());
  handle_ = module;
  if (module == nullptr) {
    error_ = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
    return;
  }
  entry_ = reinterpret_cast<ModuleMain>(reinterpret_cast<void*>(GetProcAddress(module, "main")));
  if (entry_ == nullptr) error_ = path + " has no exported main";
}

LoadedModule::~LoadedModule() {
  if (handle_) FreeLibrary(static_cast<HMODULE>(handle_));
}

std::string pathBesideExecutable(const std::string& fileName) {
  char self[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, self, MAX_PATH);
  // A failed or truncated lookup gives the bare name; with no separator, npos + 1 wraps to 0 and
  // only the name remains.
  if (length == 0 || length >= MAX_PATH) return fileName;
  std::string folder(self, length);
  return folder.substr(0, folder.find_last_of("\\/") + 1) + fileName;
}
