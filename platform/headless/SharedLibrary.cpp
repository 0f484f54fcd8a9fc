/*
 * Loads, looks up and unloads shared modules through the dynamic loader, and works out where the
 * running program lives and what a module's file is named.
 */
#include "platform/SharedLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace platform {

void* openSharedLibrary(const std::string& path, std::string& error) {
  // RTLD_NOW resolves every symbol at load time, so a missing one fails here rather than at its
  // first call; RTLD_LOCAL keeps the module's symbols out of other modules' lookups.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* reason = dlerror();
    error = reason ? reason : "cannot load " + path;
  }
  return library;
}

void* sharedLibrarySymbol(void* library, const char* name) { return dlsym(library, name); }

void closeSharedLibrary(void* library) { dlclose(library); }

std::string executableFolder() {
  char self[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return "";
  std::string path(self, static_cast<size_t>(length));
  // The trailing slash is kept: "/opt/app/host" gives "/opt/app/".
  return path.substr(0, path.find_last_of('/') + 1);
}

std::string moduleFileNameFor(const std::string& name) { return name + ".so"; }

}  // namespace platform
