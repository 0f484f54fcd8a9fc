#pragma once
#include <string>

// What a host program needs of the system to load a plug-in module: open it, find its entry, let it
// go, and find files beside the program.
namespace platform {

// None when the library does not load; `error` then says why.
void* openSharedLibrary(const std::string& path, std::string& error);
void* sharedLibrarySymbol(void* library, const char* name);
void closeSharedLibrary(void* library);
// The folder of the running program, with its trailing separator; empty when it cannot be told.
std::string executableFolder();
// The file name a module of the given name has on this system.
std::string moduleFileNameFor(const std::string& name);

}  // namespace platform
