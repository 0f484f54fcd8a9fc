// The audio binary's one export: the descriptor LV2 hosts look up.
#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "lv2/Lv2Effect.h"
#include "lv2/PortTable.h"

namespace {

// Walks the host's null-terminated feature list for the URID map. A null list, or one without the
// map, gives null, and Lv2Effect then runs without the time port.
const LV2_URID_Map* uridMap(const LV2_Feature* const* features) {
  for (; features != nullptr && *features != nullptr; ++features) {
    if (std::strcmp((*features)->URI, LV2_URID__map) == 0) return static_cast<const LV2_URID_Map*>((*features)->data);
  }
  return nullptr;
}

// A sample rate the processor can take: finite, above 0, within single precision.
bool usableSampleRate(double rate) { return std::isfinite(rate) && rate > 0.0 && rate <= std::numeric_limits<float>::max(); }

// Returning null tells the host that instantiation failed. That happens for an unusable rate, and
// when allocation fails, because nothrow new returns null instead of throwing across the C
// interface.
LV2_Handle instantiate(const LV2_Descriptor*, double sampleRate, const char*, const LV2_Feature* const* features) {
  if (!usableSampleRate(sampleRate)) return nullptr;
  return new (std::nothrow) Lv2Effect(static_cast<float>(sampleRate), uridMap(features));
}

Lv2Effect& effect(LV2_Handle instance) { return *static_cast<Lv2Effect*>(instance); }

void connectPort(LV2_Handle instance, uint32_t port, void* data) { effect(instance).connect(port, data); }
void activate(LV2_Handle instance) { effect(instance).activate(); }
void run(LV2_Handle instance, uint32_t frames) { effect(instance).run(frames); }
// Nothing to undo here: activate restarts the instance, so deactivation needs no step of its own.
void deactivate(LV2_Handle) {}
void cleanup(LV2_Handle instance) { delete static_cast<Lv2Effect*>(instance); }
const void* extensionData(const char*) { return nullptr; }

const LV2_Descriptor descriptor = {pluginUri, instantiate, connectPort, activate, run, deactivate, cleanup, extensionData};

}  // namespace

// The binary holds one plug-in: index 0 is its descriptor, and any other index gives null, which
// ends the host's enumeration.
extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
  return index == 0 ? &descriptor : nullptr;
}
