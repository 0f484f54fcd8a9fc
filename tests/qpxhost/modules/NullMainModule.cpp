// A module whose `main` never creates an effect.
#include "TestModuleEntry.h"

extern "C" EffectRecord* createTestEffectRecord(HostCallback) { return nullptr; }
