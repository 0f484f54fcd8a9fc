#pragma once
#include <lv2/core/lv2.h>

#include <string>

// An LV2 audio binary loaded as a host loads it, and the descriptor of one plug-in in it.
class PluginBinary {
 public:
  // Throws std::runtime_error when the file does not load or does not describe the plug-in.
  PluginBinary(const std::string& path, const char* uri);
  ~PluginBinary();
  PluginBinary(const PluginBinary&) = delete;
  PluginBinary& operator=(const PluginBinary&) = delete;

  const LV2_Descriptor& descriptor() const { return *descriptor_; }

 private:
  void* library_;
  const LV2_Descriptor* descriptor_ = nullptr;
};
