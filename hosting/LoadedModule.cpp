/*
 * Opens a shared library by path and looks up its exported main, keeping the handle until
 * destruction; pathBesideExecutable joins the program's folder to a file name.
 */
#include "hosting/LoadedModule.h"

#include "core/Identity.h"
#include "platform/SharedLibrary.h"

const std::string moduleFileName = platform::moduleFileNameFor(productName);

LoadedModule::LoadedModule(const std::string& path) {
  handle_ = platform::openSharedLibrary(path, error_);
  if (handle_ == nullptr) return;
  entry_ = reinterpret_cast<ModuleMain>(platform::sharedLibrarySymbol(handle_, "main"));
  // A library without main stays open until destruction, with entry_ left null.
  if (entry_ == nullptr) error_ = path + " has no exported main";
}

LoadedModule::~LoadedModule() {
  if (handle_) platform::closeSharedLibrary(handle_);
}

std::string pathBesideExecutable(const std::string& fileName) { return platform::executableFolder() + fileName; }
