/*
 * Reads LV2 time:Position objects into a PositionMessage and hands out a sequence's events, both
 * through AtomRecords so host-written sizes bound every read. TimeUrids::mapped maps the URIDs
 * once. readPositionMessage compares types and keys against them and takes each known key's number
 * from whichever numeric atom type it arrives as. It fills a fresh message, which replaces the
 * caller's only when the whole object reads within its size.
 */
#include "lv2/PositionAtoms.h"

#include <lv2/atom/util.h>
#include <lv2/time/time.h>

namespace {

std::optional<double> numberOf(const LV2_Atom& value, const TimeUrids& urids) {
  // The body's size is checked too: a host's atom that claims a type but is too short reads as absent.
  if (value.type == urids.atomFloat && value.size >= sizeof(float)) return reinterpret_cast<const LV2_Atom_Float&>(value).body;
  if (value.type == urids.atomDouble && value.size >= sizeof(double)) return reinterpret_cast<const LV2_Atom_Double&>(value).body;
  if (value.type == urids.atomInt && value.size >= sizeof(int32_t)) return reinterpret_cast<const LV2_Atom_Int&>(value).body;
  if (value.type == urids.atomLong && value.size >= sizeof(int64_t)) {
    return static_cast<double>(reinterpret_cast<const LV2_Atom_Long&>(value).body);
  }
  return std::nullopt;
}

// The message's field a key names; null for keys the follower does not use.
std::optional<double>* fieldFor(LV2_URID key, const TimeUrids& urids, PositionMessage& message) {
  // A key that appears twice keeps its later value. A key whose value is not a readable number
  // sets its field absent, undoing an earlier value.
  if (key == urids.beatsPerMinute) return &message.beatsPerMinute;
  if (key == urids.beatUnit) return &message.beatUnit;
  if (key == urids.beat) return &message.beat;
  if (key == urids.bar) return &message.bar;
  if (key == urids.barBeat) return &message.barBeat;
  if (key == urids.beatsPerBar) return &message.beatsPerBar;
  if (key == urids.speed) return &message.speed;
  return nullptr;
}

}  // namespace

TimeUrids TimeUrids::mapped(const LV2_URID_Map& map) {
  // The braced list fills TimeUrids by aggregate initialization, so its order must match the order
  // of the members.
  auto urid = [&map](const char* uri) { return map.map(map.handle, uri); };
  return {urid(LV2_ATOM__Float),         urid(LV2_ATOM__Double),       urid(LV2_ATOM__Int),
          urid(LV2_ATOM__Long),          urid(LV2_ATOM__Object),       urid(LV2_ATOM__Blank),
          urid(LV2_ATOM__Sequence),      urid(LV2_ATOM__frameTime),    urid(LV2_TIME__Position),
          urid(LV2_TIME__beatsPerMinute), urid(LV2_TIME__beatUnit),    urid(LV2_TIME__beat),
          urid(LV2_TIME__bar),           urid(LV2_TIME__barBeat),      urid(LV2_TIME__beatsPerBar),
          urid(LV2_TIME__speed)};
}

bool readPositionMessage(const LV2_Atom& atom, const TimeUrids& urids, PositionMessage& message) {
  if (atom.type != urids.atomObject && atom.type != urids.atomBlank) return false;
  // The size is checked before otype is read, so the object's body header lies within the atom.
  if (atom.size < sizeof(LV2_Atom_Object_Body)) return false;
  const auto* object = reinterpret_cast<const LV2_Atom_Object*>(&atom);
  if (object->body.otype != urids.timePosition) return false;
  PositionMessage read;
  // Properties start after the object body header and end at atom.size, measured from the start of
  // the body.
  AtomRecords<LV2_Atom_Property_Body> properties(&object->body, object->atom.size, sizeof object->body);
  while (const LV2_Atom_Property_Body* property = properties.next()) {
    if (std::optional<double>* field = fieldFor(property->key, urids, read)) *field = numberOf(property->value, urids);
  }
  if (properties.overran()) return false;
  message = read;
  return true;
}

AtomRecords<LV2_Atom_Event> sequenceEvents(const LV2_Atom_Sequence& sequence) {
  return {&sequence.body, sequence.atom.size, sizeof sequence.body};
}
