/*
 * Writes one block's worth of time port bytes for the fuzz. SequenceWriter appends atoms to a
 * growing byte vector: `begin` writes a header with a placeholder size and returns its offset, the
 * body is appended, and `end` fills in the size, sometimes with a lie. `write` picks either a
 * plain transport message or a hostile sequence, and in both cases sets the outer sequence's size
 * from the final byte count. Each choice comes from the shared Dice, so one seed gives the same
 * bytes again. Each lie is recorded with `note` for the summary.
 */
#include "HostileSequence.h"

#include <lv2/atom/atom.h>
#include <lv2/time/time.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr uint32_t atomAlignment = 8;
// Each sequence holds 0 to 8 events.
constexpr int32_t mostEvents = 8;
// Plain messages always carry all 9 properties; hostile objects carry 0 to 9.
constexpr int32_t mostProperties = 9;
constexpr int32_t longestChunk = 40;

// Sizes a lying atom claims, beside ones near its true size: 0x7FFFFFF0 and up overflow a 32-bit
// sum with a header's size, and 2^32 - 16 wraps an object's property step to 0.
constexpr uint32_t absurdSizes[] = {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFF0u, 0xFFFFFFF0u, 0xFFFFFFF8u, 0xFFFFFFFFu};

// Values a number atom or a beat stamp gets now and then: signed zeros, tiny and huge magnitudes,
// NaN, infinities, and some past the range of float or of 32-bit integers.
constexpr double absurdNumbers[] = {
    0.0, -0.0, -1.0, 1e-300, 5e-324, 1e300, DBL_MAX, -DBL_MAX, 1099511627776.0, 9.3e18, FLT_MAX, -1e9,
    std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};

// Frame stamps no block can hold: negative ones, the 64-bit extremes, and ones at or past the
// 32-bit range.
constexpr int64_t absurdStamps[] = {-1, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
                                    std::numeric_limits<int32_t>::max(), 0x100000000LL};

// Appends atoms' bytes, keeping the size fields to fill in when their contents are known.
class SequenceWriter {
 public:
  SequenceWriter(Dice& dice, const SequenceUrids& urids, uint32_t frames)
      : dice_(dice), urids_(urids), frames_(frames) {}

  TimePortBytes write();

 private:
  template <typename T>
  void put(T value) {
    // The value's bytes are copied in host order, as a plug-in in the same process reads them.
    const auto* raw = reinterpret_cast<const uint8_t*>(&value);
    bytes_.insert(bytes_.end(), raw, raw + sizeof value);
  }
  // The size is the first field of an atom header; memcpy writes it at any offset, aligned or not.
  void setSize(size_t header, uint32_t size) { std::memcpy(bytes_.data() + header, &size, sizeof size); }
  // Zero bytes are added up to the next multiple of 8; example: 20 bytes become 24.
  void pad() { bytes_.resize((bytes_.size() + atomAlignment - 1) / atomAlignment * atomAlignment); }
  // Starts an atom header whose size is filled in by `end`.
  size_t begin(LV2_URID type);
  // The size the atom begun at `header` holds, or now and then a lie about it.
  void end(size_t header, const std::string& what);
  void note(const std::string& what) { summary_ += (summary_.empty() ? "" : ", ") + what; }

  TimePortBytes plain();
  void event();
  void stamp(bool inBeats);
  void body();
  void position();
  void property();
  void number(LV2_URID type);
  double numberValue();
  void cut();

  Dice& dice_;
  const SequenceUrids& urids_;
  uint32_t frames_;
  // Headers are kept as offsets into this vector, not pointers, because appending may reallocate
  // it.
  std::vector<uint8_t> bytes_;
  std::string summary_;
  // The previous frame stamp, so later stamps keep to the block's order.
  int64_t lastStamp_ = 0;
  // Nothing hostile: a transport's usual message.
  bool plain_ = false;
};

size_t SequenceWriter::begin(LV2_URID type) {
  // The size is written as 0 here and fixed by `end` or `setSize` once the body is known.
  size_t header = bytes_.size();
  put<uint32_t>(0);
  put<uint32_t>(type);
  return header;
}

void SequenceWriter::end(size_t header, const std::string& what) {
  // Truth is the byte count after the 8-byte header. In a hostile sequence there is a 12% chance
  // of one of four lies: an absurd size, 0, 1 to 64 bytes too many, or fewer than the truth.
  // Example: with a truth of 16, the last lie claims 0 to 15; with a truth of 0 it claims 1.
  auto truth = static_cast<uint32_t>(bytes_.size() - header - sizeof(LV2_Atom));
  uint32_t claim = truth;
  if (!plain_ && dice_.chance(0.12)) {
    switch (dice_.below(4)) {
      case 0: claim = dice_.pick(absurdSizes); break;
      case 1: claim = 0; break;
      case 2: claim = truth + static_cast<uint32_t>(dice_.between(1, 64)); break;
      default: claim = truth > 0 ? static_cast<uint32_t>(dice_.between(0, truth - 1)) : 1; break;
    }
    note(what + " claims " + std::to_string(claim) + " of " + std::to_string(truth) + " bytes");
  }
  setSize(header, claim);
}

TimePortBytes SequenceWriter::write() {
  // 55% of blocks are plain; otherwise 4% of outer atoms are a chunk rather than a sequence.
  if (dice_.chance(0.55)) return plain();
  LV2_URID type = dice_.chance(0.04) ? urids_.chunk : urids_.time.atomSequence;
  if (type != urids_.time.atomSequence) note("not a sequence");
  size_t header = begin(type);
  if (dice_.chance(0.03)) {
    // A sequence too short for its own body header.
    bytes_.resize(bytes_.size() + (dice_.chance(0.5) ? 0 : sizeof(uint32_t)));
    note("no body header");
  } else {
    // Three of the six entries are 0, so half of the hostile sequences carry unit 0; the time beat
    // URID stands in for a unit no plug-in expects.
    const LV2_URID units[] = {0, 0, 0, urids_.time.atomFrameTime, urids_.beatTime, urids_.time.beat};
    LV2_URID unit = dice_.pick(units);
    put<uint32_t>(unit);
    // The body header's pad field is nonzero 10% of the time.
    put<uint32_t>(dice_.chance(0.9) ? 0 : static_cast<uint32_t>(dice_.between(1, 0xFFFFFFFF)));
    if (unit == urids_.beatTime) note("in beats");
    if (unit == urids_.time.beat) note("in an unknown unit");
    int32_t events = dice_.below(mostEvents + 1);
    for (int32_t i = 0; i < events; ++i) event();
    if (dice_.chance(0.1)) cut();
  }
  // The outer size is always the true count, even after a cut. Example: a buffer cut to 30 bytes
  // claims 22.
  setSize(header, static_cast<uint32_t>(bytes_.size() - sizeof(LV2_Atom)));
  // A summary reads like "48 bytes [in beats, a chunk claims 0 of 12 bytes]".
  std::string summary = std::to_string(bytes_.size()) + " bytes" + (summary_.empty() ? "" : " [" + summary_ + "]");
  return {std::move(bytes_), summary};
}

// What a well-behaved transport sends: messages in order, and usual numbers in honest atoms.
TimePortBytes SequenceWriter::plain() {
  // Set before anything is written, so every nested end, stamp, body and property stays honest.
  plain_ = true;
  size_t header = begin(urids_.time.atomSequence);
  // Unit 0 and pad 0 as one 8-byte body header.
  put<uint64_t>(0);
  // Most hosts send a message only when the transport changes.
  auto events = static_cast<int32_t>(dice_.between(0, 2));
  for (int32_t i = 0; i < events; ++i) event();
  setSize(header, static_cast<uint32_t>(bytes_.size() - sizeof(LV2_Atom)));
  std::string summary = events == 0 ? "no events" : std::to_string(events) + (events == 1 ? " position message" : " position messages");
  return {std::move(bytes_), summary};
}

// The buffer ends anywhere after the body header, even inside an event's header.
void SequenceWriter::cut() {
  // The sizes of the atom header and the sequence body header, 16 bytes. The new length falls
  // between 17 and one byte short of the current one; example: 40 bytes are cut to 17 to 39.
  constexpr size_t headers = sizeof(LV2_Atom_Sequence);
  if (bytes_.size() <= headers + 1) return;
  bytes_.resize(static_cast<size_t>(dice_.between(headers + 1, static_cast<int64_t>(bytes_.size()) - 1)));
  note("cut at byte " + std::to_string(bytes_.size()));
}

void SequenceWriter::event() {
  // The unit is read back from the body header already written at the start of bytes_; events are
  // only written after that header exists.
  stamp(reinterpret_cast<const LV2_Atom_Sequence*>(bytes_.data())->body.unit == urids_.beatTime);
  body();
  // Each event is padded so that the next stamp starts on an 8-byte boundary.
  pad();
}

// Mostly in order within the block; now and then before the last, past the end or absurd.
void SequenceWriter::stamp(bool inBeats) {
  if (inBeats) {
    // Beat stamps are drawn without order: 70% fall within 0 to 4 beats, the rest are absurd.
    put<double>(dice_.chance(0.7) ? dice_.uniform(0.0, 4.0) : dice_.pick(absurdNumbers));
    return;
  }
  // The stamp is drawn from the last stamp, clamped into the block, up to frames. Example: with
  // last 100 and frames 256 it falls in 100 to 256. After a negative stamp the draw starts at 0
  // again; after a huge one every later stamp equals frames.
  int64_t stamp = dice_.between(std::clamp<int64_t>(lastStamp_, 0, frames_), frames_);
  if (!plain_ && dice_.chance(0.15)) {
    switch (dice_.below(3)) {
      case 0: stamp = dice_.between(0, frames_); break;
      // 1 to frames + 1 past the block's end.
      case 1: stamp = frames_ + dice_.between(1, frames_ + 1); break;
      default: stamp = dice_.pick(absurdStamps); break;
    }
    note("an event at frame " + std::to_string(stamp));
  }
  lastStamp_ = stamp;
  put<int64_t>(stamp);
}

void SequenceWriter::body() {
  // Plain writers take the -1 path to a position object; hostile ones make a short object, a chunk
  // and a number 10% each, and a position 70%.
  switch (plain_ ? -1 : dice_.below(10)) {
    case 0: {
      size_t header = begin(urids_.time.atomObject);
      // The body is 0 to 7 bytes, under the 8-byte object body header, but its size is honest.
      bytes_.resize(bytes_.size() + static_cast<size_t>(dice_.below(sizeof(LV2_Atom_Object_Body))));
      setSize(header, static_cast<uint32_t>(bytes_.size() - header - sizeof(LV2_Atom)));
      note("an object shorter than its header");
      break;
    }
    case 1: {
      size_t header = begin(dice_.chance(0.5) ? urids_.chunk : urids_.string);
      // 0 to 40 nonzero filler bytes, so a string atom gets no terminating zero.
      bytes_.resize(bytes_.size() + static_cast<size_t>(dice_.below(longestChunk + 1)), 0x5A);
      end(header, "a chunk");
      break;
    }
    case 2: {
      const LV2_URID types[] = {urids_.time.atomFloat, urids_.time.atomDouble, urids_.time.atomInt, urids_.time.atomLong};
      size_t header = begin(dice_.pick(types));
      // The type is read back from the header just written, before anything is appended that could
      // move bytes_.
      number(reinterpret_cast<const LV2_Atom*>(bytes_.data() + header)->type);
      end(header, "a number event");
      break;
    }
    default: position(); break;
  }
}

void SequenceWriter::position() {
  size_t header = begin(dice_.chance(0.8) ? urids_.time.atomObject : urids_.time.atomBlank);
  // The object id is 0 80% of the time, else 1 to 100.
  put<uint32_t>(dice_.chance(0.8) ? 0 : static_cast<uint32_t>(dice_.between(1, 100)));
  bool isPosition = plain_ || dice_.chance(0.9);
  // 10% of hostile objects take the beats-per-minute URID as their type instead of a position.
  put<uint32_t>(isPosition ? urids_.time.timePosition : urids_.time.beatsPerMinute);
  if (!isPosition) note("an object of another type");
  int32_t properties = plain_ ? mostProperties : dice_.below(mostProperties + 1);
  for (int32_t i = 0; i < properties; ++i) property();
  end(header, "an object");
}

void SequenceWriter::property() {
  const TimeUrids& time = urids_.time;
  // timePosition and 0 are among the keys, so some properties have a key that names no position
  // value.
  const LV2_URID keys[] = {time.beatsPerMinute, time.beatUnit, time.beat, time.bar, time.barBeat, time.beatsPerBar,
                           time.speed, time.timePosition, 0};
  put<uint32_t>(dice_.pick(keys));
  // The context is 0 for plain writers and for 90% of hostile ones, else the beat URID.
  put<uint32_t>(plain_ || dice_.chance(0.9) ? 0 : time.beat);
  // Double appears twice, so a third of hostile values are doubles; a string value gets filler
  // bytes from `number`.
  const LV2_URID types[] = {time.atomDouble, time.atomDouble, time.atomFloat, time.atomInt, time.atomLong, urids_.string};
  size_t header = begin(plain_ ? time.atomDouble : dice_.pick(types));
  number(reinterpret_cast<const LV2_Atom*>(bytes_.data() + header)->type);
  end(header, "a value");
  // Each property is padded to 8 bytes, as the object's properties are laid out.
  pad();
}

// A number's body in its type: the value a transport might send, or an absurd one.
void SequenceWriter::number(LV2_URID type) {
  double value = numberValue();
  const TimeUrids& time = urids_.time;
  if (type == time.atomFloat) {
    put<float>(static_cast<float>(value));
  } else if (type == time.atomDouble) {
    put<double>(value);
  } else if (type == time.atomInt) {
    // Values that do not fit become INT32_MIN rather than being cast; example: 133.0 gives 133,
    // and 1e300 or NaN gives INT32_MIN.
    put<int32_t>(std::isfinite(value) && std::fabs(value) < 2e9 ? static_cast<int32_t>(value) : std::numeric_limits<int32_t>::min());
  } else if (type == time.atomLong) {
    // Values that do not fit, or are not finite, become INT64_MAX.
    put<int64_t>(std::isfinite(value) && std::fabs(value) < 9e18 ? static_cast<int64_t>(value) : std::numeric_limits<int64_t>::max());
  } else {
    // Any other type, here only the string, gets 0 to 12 filler bytes.
    bytes_.resize(bytes_.size() + static_cast<size_t>(dice_.below(sizeof(double) + sizeof(float) + 1)), 0x33);
  }
}

double SequenceWriter::numberValue() {
  const double usual[] = {120.0, 133.0, 4.0, 1.0, 0.0, 3.0, 8.0};
  // Plain writers draw only usual or uniform values; hostile ones add the absurd list as a third
  // choice.
  switch (dice_.below(plain_ ? 2 : 3)) {
    case 0: return dice_.pick(usual);
    case 1: return dice_.uniform(0.0, 1000.0);
    default: return dice_.pick(absurdNumbers);
  }
}

}  // namespace

SequenceUrids SequenceUrids::mapped(const LV2_URID_Map& map) {
  // The URIDs are listed in the struct's field order: time, beatTime, chunk, string.
  return {TimeUrids::mapped(map), map.map(map.handle, LV2_ATOM__beatTime), map.map(map.handle, LV2_ATOM__Chunk),
          map.map(map.handle, LV2_ATOM__String)};
}

TimePortBytes hostileSequence(Dice& dice, const SequenceUrids& urids, uint32_t frames) {
  // A new writer for each block, so bytes_, the summary, lastStamp_ and plain_ start over.
  return SequenceWriter(dice, urids, frames).write();
}
