#include "lv2/PositionAtoms.h"

#include <lv2/atom/util.h>
#include <lv2/time/time.h>


namespace {

// Atoms and events start on 64-bit boundaries; a size is rounded up to the next.
constexpr uint64_t atomAlignment = 8;

uint64_t padded(uint64_t size) { return (size + atomAlignment - 1) & ~(atomAlignment - 1); }

// One property of an object, read only once its header and value are known to lie within the body.
class ObjectProperties {
 public:
  explicit ObjectProperties(const LV2_Atom_Object& object)
      : body_(reinterpret_cast<const uint8_t*>(&object.body)), size_(object.atom.size), offset_(sizeof object.body) {}

  // The next property; null at the end of the body, and `malformed` set when one runs past it.
  const LV2_Atom_Property_Body* next(bool& malformed) {
    if (offset_ >= size_) return nullptr;
    uint64_t remaining = size_ - offset_;
    const auto* property = reinterpret_cast<const LV2_Atom_Property_Body*>(body_ + offset_);
    if (remaining < sizeof *property || remaining - sizeof *property < property->value.size) {
      malformed = true;
      return nullptr;
    }
    offset_ += padded(sizeof *property + uint64_t{property->value.size});
    return property;
  }

 private:
  const uint8_t* body_;
  uint64_t size_;
  uint64_t offset_;
};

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
  if (atom.size < sizeof(LV2_Atom_Object_Body)) return false;
  const auto* object = reinterpret_cast<const LV2_Atom_Object*>(&atom);
  if (object->body.otype != urids.timePosition) return false;
  PositionMessage read;
  ObjectProperties properties(*object);
  bool malformed = false;
  while (const LV2_Atom_Property_Body* property = properties.next(malformed)) {
    if (std::optional<double>* field = fieldFor(property->key, urids, read)) *field = numberOf(property->value, urids);
  }
  if (malformed) return false;
  message = read;
  return true;
}

SequenceEvents::SequenceEvents(const LV2_Atom_Sequence& sequence)
    : body_(reinterpret_cast<const uint8_t*>(&sequence.body)), size_(sequence.atom.size), offset_(sizeof sequence.body) {}

const LV2_Atom_Event* SequenceEvents::next() {
  if (offset_ >= size_) return nullptr;
  uint64_t remaining = size_ - offset_;
  const auto* event = reinterpret_cast<const LV2_Atom_Event*>(body_ + offset_);
  if (remaining < sizeof *event || remaining - sizeof *event < event->body.size) {
    offset_ = size_;
    return nullptr;
  }
  offset_ += padded(sizeof *event + uint64_t{event->body.size});
  return event;
}
