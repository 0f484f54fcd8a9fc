/*
 * Loads the plug-in file with dlopen, resolves lv2_descriptor, and walks the descriptors from
 * index 0 until one comes back null, keeping the one whose URI matches. Each failure closes the
 * library before throwing, because the destructor does not run when a constructor throws.
 */
#include "PluginBinary.h"

#include <dlfcn.h>

#include <cstring>
#include <stdexcept>

PluginBinary::PluginBinary(const std::string& path, const char* uri) : library_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
  if (library_ == nullptr) throw std::runtime_error(std::string("cannot load ") + path + ": " + dlerror());
  auto descriptorAt = reinterpret_cast<LV2_Descriptor_Function>(dlsym(library_, "lv2_descriptor"));
  if (descriptorAt == nullptr) {
    dlclose(library_);
    throw std::runtime_error(path + " exports no lv2_descriptor");
  }
  // The walk goes on past a match, so when several descriptors match, the last one wins.
  for (uint32_t index = 0; const LV2_Descriptor* descriptor = descriptorAt(index); ++index) {
    if (descriptor->URI != nullptr && std::strcmp(descriptor->URI, uri) == 0) descriptor_ = descriptor;
  }
  if (descriptor_ == nullptr) {
    dlclose(library_);
    throw std::runtime_error(path + " does not describe " + uri);
  }
}

PluginBinary::~PluginBinary() { dlclose(library_); }
