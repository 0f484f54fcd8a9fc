#include "effect/PluginEffect.h"

#include <cstring>

void PluginEffect::onActivate() {
  delayWrite = 256;
  delayRead = 0;
  appliedTone = -1.0f;
  appliedStereo = -1.0f;
  damping = 0.2857143f;
  memset(delayLine, 0, sizeof delayLine);
  for (int k = 0; k < 2; ++k) lfoPhase[k] = lowState[k] = tuning[k] = bandState[k] = 0.0f;
  lfoRestart = true;
}

void PluginEffect::processAdding(float**, float**, int32_t) {}

void PluginEffect::processOverwriting(float**, float**, int32_t) {}
