/*
 * Wraps LoadLibrary, GetProcAddress and FreeLibrary behind untyped pointers, and works out where
 * the running executable lives and what a module file is called on Windows.
 */
#include "platform/SharedLibrary.h"

#include <windows.h>

namespace platform {

void* openSharedLibrary(const std::string& path, std::string& error) {
  HMODULE library = LoadLibraryA(path.c_str());
  if (library == nullptr) error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
  return library;
}

void* sharedLibrarySymbol(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void closeSharedLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

std::string executableFolder() {
  char self[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, self, MAX_PATH);
  // Empty when the lookup fails or fills MAX_PATH; otherwise the trailing separator is kept, so
  // C:\app\host.exe gives C:\app\.
  if (length == 0 || length >= MAX_PATH) return "";
  std::string path(self, length);
  return path.substr(0, path.find_last_of("\\/") + 1);
}

std::string moduleFileNameFor(const std::string& name) { return name + ".dll"; }

}  // namespace platform
