#pragma once
#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include <cstdint>

#include "lv2/AtomRecords.h"
#include "core/TransportFollower.h"

// The URIDs a time:Position message is read with, mapped once when the instance is made.
struct TimeUrids {
  LV2_URID atomFloat;
  LV2_URID atomDouble;
  LV2_URID atomInt;
  LV2_URID atomLong;
  LV2_URID atomObject;
  LV2_URID atomBlank;
  LV2_URID atomSequence;
  LV2_URID atomFrameTime;
  LV2_URID timePosition;
  LV2_URID beatsPerMinute;
  LV2_URID beatUnit;
  LV2_URID beat;
  LV2_URID bar;
  LV2_URID barBeat;
  LV2_URID beatsPerBar;
  LV2_URID speed;

  static TimeUrids mapped(const LV2_URID_Map& map);
};

// Reads a time:Position object (an atom:Object or the older atom:Blank) into `message`. Numbers may
// be float, double, int or long atoms; a field of another type counts as absent. False for any
// other atom, and for an object whose properties run past its own size: such a message is not
// applied in part. The atom's body must lie within what the host gave (a sequence's event does).
bool readPositionMessage(const LV2_Atom& atom, const TimeUrids& urids, PositionMessage& message);

// The events of a sequence, in order, each with its body wholly within the sequence's size; the
// first that runs past it ends the sequence. The sequence's own header is the host's word for what
// the port holds.
AtomRecords<LV2_Atom_Event> sequenceEvents(const LV2_Atom_Sequence& sequence);
