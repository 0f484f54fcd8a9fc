/*
 * Opens a shared library when constructed and takes its exported main as the entry point; on
 * failure it keeps an error text. The destructor unloads the library. pathBesideExecutable
 * resolves a file name next to the running program.
 */
#include "hosting/LoadedModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

const char* const moduleFileName = "Dravenhol.so";

LoadedModule::LoadedModule(const std::string& path) {
  // RTLD_NOW resolves every symbol at load, so a missing one fails here rather than later.
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* reason = dlerror();
    error_ = reason ? reason : "cannot load " + path;
    return;
  }
  entry_ = reinterpret_cast<ModuleMain>(dlsym(handle_, "main"));
  if (entry_ == nullptr) error_ = path + " has no exported main";
}

LoadedModule::~LoadedModule() {
  if (handle_) dlclose(handle_);
}

std::string pathBesideExecutable(const std::string& fileName) {
  char self[PATH_MAX];
  // readlink does not add a terminator, so the returned length bounds the string. Any failure
  // falls back to the bare file name.
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return fileName;
  std::string folder(self, static_cast<size_t>(length));
  return folder.substr(0, folder.find_last_of('/') + 1) + fileName;
}
