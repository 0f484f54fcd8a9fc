#pragma once
#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include "lv2/TransportFollower.h"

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
// other atom.
bool readPositionMessage(const LV2_Atom& atom, const TimeUrids& urids, PositionMessage& message);
