// Processes frames in pairs and forgets the last frame of an odd block.
#include "PassThroughPlugin.h"

void runBroken(PassThrough& plugin, uint32_t frames) { plugin.copy(frames & ~1u); }
