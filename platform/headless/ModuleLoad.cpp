#include <dlfcn.h>

#include "platform/ModuleInstance.h"

// The loader's equivalent of the instance handle: the address the module was mapped at.
__attribute__((constructor)) static void recordModuleInstance() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&recordModuleInstance), &info) != 0) moduleInstance = info.dli_fbase;
}
