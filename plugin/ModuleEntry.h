#pragma once
#include "plugin/HostCallback.h"

class EffectBase;

// The one effect class of this module, made by the module's `main` for each host that asks. The
// effect's own layer defines it; none when memory runs out.
EffectBase* createEffectInstance(HostCallback callback);
