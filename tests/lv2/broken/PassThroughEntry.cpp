/*
 * Exposes the pass-through plug-in to an LV2 host through a single descriptor. instantiate
 * allocates a PassThrough with nothrow new, and connectPort stores each buffer pointer in that
 * plug-in's port table. run passes the block to runBroken only once all four audio ports are
 * connected. cleanup deletes the instance, and activate, deactivate and extensionData do nothing.
 */
#include <lv2/core/lv2.h>

#include <new>

#include "PassThroughPlugin.h"

bool PassThrough::audioConnected() const {
  return ports[PortInLeft] != nullptr && ports[PortInRight] != nullptr && ports[PortOutLeft] != nullptr &&
         ports[PortOutRight] != nullptr;
}

void PassThrough::copy(uint32_t frames) const {
  for (uint32_t i = 0; i < frames; ++i) {
    float left = input(PortInLeft)[i], right = input(PortInRight)[i];
    output(PortOutLeft)[i] = left;
    output(PortOutRight)[i] = right;
  }
}

namespace {

PassThrough& plugin(LV2_Handle instance) { return *static_cast<PassThrough*>(instance); }

LV2_Handle instantiate(const LV2_Descriptor*, double, const char*, const LV2_Feature* const*) {
  return new (std::nothrow) PassThrough;
}
void connectPort(LV2_Handle instance, uint32_t port, void* data) {
  // Port numbers at or past PortCount are ignored, so the table is never indexed out of range.
  if (port < PortCount) plugin(instance).ports[port] = data;
}
void activate(LV2_Handle) {}
void run(LV2_Handle instance, uint32_t frames) {
  if (plugin(instance).audioConnected()) runBroken(plugin(instance), frames);
}
void deactivate(LV2_Handle) {}
void cleanup(LV2_Handle instance) { delete &plugin(instance); }
const void* extensionData(const char*) { return nullptr; }

const LV2_Descriptor descriptor = {pluginUri, instantiate, connectPort, activate, run, deactivate, cleanup, extensionData};

}  // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
  // Only index 0 names a plug-in; any other index returns null, which ends the host's listing.
  return index == 0 ? &descriptor : nullptr;
}
