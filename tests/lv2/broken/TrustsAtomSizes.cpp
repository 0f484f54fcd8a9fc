// Reads every byte each time-port event claims to hold.
#include <lv2/atom/util.h>

#include "PassThroughPlugin.h"

void runBroken(PassThrough& plugin, uint32_t frames) {
  // The time port may be unconnected; then only the audio is copied.
  const auto* sequence = static_cast<const LV2_Atom_Sequence*>(plugin.ports[PortTime]);
  // Volatile makes every addition a store the compiler must keep, so each byte is really read.
  volatile uint8_t sum = 0;
  if (sequence != nullptr) {
    LV2_ATOM_SEQUENCE_FOREACH (sequence, event) {
      const auto* body = reinterpret_cast<const uint8_t*>(LV2_ATOM_BODY_CONST(&event->body));
      for (uint32_t i = 0; i < event->body.size; ++i) sum = static_cast<uint8_t>(sum + body[i]);
    }
  }
  plugin.copy(frames);
}
