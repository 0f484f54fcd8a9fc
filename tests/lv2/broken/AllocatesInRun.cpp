// Keeps a copy of every block it hears, on the audio thread's allocator.
#include <vector>

#include "PassThroughPlugin.h"

void runBroken(PassThrough& plugin, uint32_t frames) {
  static std::vector<std::vector<float>> heard;
  const float* left = plugin.input(PortInLeft);
  heard.emplace_back(left, left + frames);
  plugin.copy(frames);
}
