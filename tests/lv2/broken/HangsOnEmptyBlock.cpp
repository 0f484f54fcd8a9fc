// Waits for samples that an empty block never brings.
#include <unistd.h>

#include "PassThroughPlugin.h"

void runBroken(PassThrough& plugin, uint32_t frames) {
  while (frames == 0) pause();
  plugin.copy(frames);
}
