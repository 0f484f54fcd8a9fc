#pragma once
#include <lv2/urid/urid.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Dice.h"
#include "lv2/PositionAtoms.h"

// The URIDs a host writes its time port's sequences with: the plug-in's own, and the few more a
// host may use that the plug-in does not read.
struct SequenceUrids {
  TimeUrids time;
  LV2_URID beatTime;
  LV2_URID chunk;
  LV2_URID string;

  static SequenceUrids mapped(const LV2_URID_Map& map);
};

// A time port's buffer for one block as a careless or hostile host writes it. Only the outer atom
// is honest: its size is what the bytes hold after its header, so the buffer ends where it says.
// Inside, anything may lie: events out of order, past the block or in beats; sizes that claim more
// than there is, end inside a header, are 0 or near 2^32; objects that are no position; numbers of
// every type, absurd ones among them. Often it is a plain, usable position message.
struct TimePortBytes {
  std::vector<uint8_t> bytes;
  // What the sequence holds, in a few words for the step's name.
  std::string summary;
};

TimePortBytes hostileSequence(Dice& dice, const SequenceUrids& urids, uint32_t frames);
