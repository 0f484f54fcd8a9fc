// The instance as a hostile or hasty host drives it: time ports whose sizes lie about what they
// hold, and activation after a history. Each time buffer is allocated with exactly the bytes its
// header declares, so a read past it is a fault the sanitized build reports.
#include <gtest/gtest.h>
#include <lv2/atom/forge.h>
#include <lv2/time/time.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "checks/UridMap.h"
#include "lv2/Lv2Effect.h"

namespace {

constexpr float sampleRate = 48000.0f;
constexpr uint32_t block = 256;
constexpr uint32_t nearlyFourGigabytes = 0xFFFFFFF8u;

// A time port's content written byte by byte, lies included.
class RawSequence {
 public:
  explicit RawSequence(UridMap& urids) : urids_(urids) {}

  RawSequence& word(uint32_t value) { return bytes(&value, sizeof value); }
  RawSequence& bytes(const void* data, size_t count) {
    const auto* from = static_cast<const uint8_t*>(data);
    body_.insert(body_.end(), from, from + count);
    return *this;
  }
  // An event header: its frame, and the size and type its atom claims.
  RawSequence& event(int64_t frame, uint32_t size, const char* type) {
    bytes(&frame, sizeof frame);
    return word(size).word(urids_(type));
  }
  // An event at frame 0 carrying a forged atom as far as the atom's own size says.
  RawSequence& atom(const LV2_Atom& atom) {
    int64_t frame = 0;
    bytes(&frame, sizeof frame).bytes(&atom, sizeof atom + atom.size);
    body_.resize(lv2_atom_pad_size(static_cast<uint32_t>(body_.size())));
    return *this;
  }

  // The port's buffer: the sequence header with `size` (the body's length unless told otherwise),
  // the body, and not one byte more than the header claims, or the body's, if it is shorter.
  std::vector<uint8_t> buffer(int64_t size = -1) const {
    uint32_t declared = size < 0 ? static_cast<uint32_t>(body_.size()) : static_cast<uint32_t>(size);
    LV2_Atom header{declared, urids_(LV2_ATOM__Sequence)};
    std::vector<uint8_t> out(reinterpret_cast<const uint8_t*>(&header),
                             reinterpret_cast<const uint8_t*>(&header) + sizeof header);
    out.insert(out.end(), body_.begin(), body_.begin() + std::min<size_t>(declared, body_.size()));
    return out;
  }

 private:
  UridMap& urids_;
  std::vector<uint8_t> body_;
};

// A time:Position object playing at `beat`, optionally with one property whose value is forged
// to claim `valueSize` bytes.
class PositionObject {
 public:
  explicit PositionObject(UridMap& urids) : urids_(urids) { lv2_atom_forge_init(&forge_, urids.map()); }

  const LV2_Atom& playing(double beat) {
    lv2_atom_forge_set_buffer(&forge_, buffer_, sizeof buffer_);
    LV2_Atom_Forge_Frame frame;
    lv2_atom_forge_object(&forge_, &frame, 0, urids_(LV2_TIME__Position));
    lv2_atom_forge_key(&forge_, urids_(LV2_TIME__beatsPerMinute));
    lv2_atom_forge_double(&forge_, 120.0);
    lv2_atom_forge_key(&forge_, urids_(LV2_TIME__speed));
    lv2_atom_forge_double(&forge_, 1.0);
    lv2_atom_forge_key(&forge_, urids_(LV2_TIME__beat));
    lv2_atom_forge_double(&forge_, beat);
    lv2_atom_forge_pop(&forge_, &frame);
    return *reinterpret_cast<const LV2_Atom*>(buffer_);
  }

  // The last property's value claims `valueSize`; the object's own size is left as it was.
  const LV2_Atom& lyingAboutItsLastValue(double beat, uint32_t valueSize) {
    LV2_Atom& atom = const_cast<LV2_Atom&>(playing(beat));
    auto* last = reinterpret_cast<LV2_Atom*>(buffer_ + sizeof(LV2_Atom) + atom.size - sizeof(double) - sizeof(LV2_Atom));
    last->size = valueSize;
    return atom;
  }

  // The object's size cut to `size`, as if a property began and the message ended there.
  const LV2_Atom& cutTo(double beat, uint32_t size) {
    LV2_Atom& atom = const_cast<LV2_Atom&>(playing(beat));
    atom.size = size;
    return atom;
  }

 private:
  UridMap& urids_;
  LV2_Atom_Forge forge_;
  alignas(8) uint8_t buffer_[256];
};

class Instance {
 public:
  explicit Instance(UridMap& urids) : effect_(sampleRate, urids.map()) {
    for (size_t i = 0; i < inLeft_.size(); ++i) {
      inLeft_[i] = std::sin(0.01f * static_cast<float>(i));
      inRight_[i] = std::cos(0.013f * static_cast<float>(i));
    }
    effect_.connect(PortInLeft, inLeft_.data());
    effect_.connect(PortInRight, inRight_.data());
    effect_.connect(PortOutLeft, outLeft_.data());
    effect_.connect(PortOutRight, outRight_.data());
    effect_.connect(PortSync, &syncOn_);
    effect_.activate();
  }

  // One block with `time` on the time port (none when empty); the output is appended.
  void run(const std::vector<uint8_t>& time, uint32_t frames = block) {
    effect_.connect(PortTime, time.empty() ? nullptr : const_cast<uint8_t*>(time.data()));
    effect_.run(frames);
    heard.insert(heard.end(), outLeft_.begin(), outLeft_.begin() + frames);
    heard.insert(heard.end(), outRight_.begin(), outRight_.begin() + frames);
  }
  void activate() {
    effect_.activate();
    heard.clear();
  }

  std::vector<float> heard;

 private:
  Lv2Effect effect_;
  float syncOn_ = 1.0f;
  std::vector<float> inLeft_ = std::vector<float>(block), inRight_ = std::vector<float>(block);
  std::vector<float> outLeft_ = std::vector<float>(block), outRight_ = std::vector<float>(block);
};

bool bitIdentical(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

struct HostileCase {
  const char* what;
  // The port's buffer for the block.
  std::function<std::vector<uint8_t>(RawSequence&, PositionObject&)> time;
  // Whether the block's one well-formed message (at beat 3) applies before the damage does.
  bool goodMessageApplies;
};

// Whatever a time port holds, run returns, reads nothing past the port's bytes and applies no
// message in part: the block sounds as with the well-formed messages alone.
TEST(Lv2EffectTimePort, MalformedMessagesAreSkippedWithinTheBytesTheHostGave) {
  const uint64_t frameUnit = 0;
  const HostileCase cases[] = {
      {"a sequence of size 0", [](RawSequence& s, PositionObject&) { return s.buffer(0); }, false},
      {"a sequence that ends inside its body header",
       [](RawSequence& s, PositionObject&) { return s.word(0).buffer(); }, false},
      {"a sequence that ends inside an event header",
       [&](RawSequence& s, PositionObject&) { return s.bytes(&frameUnit, sizeof frameUnit).word(0).word(0).buffer(); },
       false},
      {"an event that claims more than the sequence holds",
       [&](RawSequence& s, PositionObject&) {
         return s.bytes(&frameUnit, sizeof frameUnit).event(0, 1000, LV2_ATOM__Object).word(0).buffer();
       },
       false},
      {"an event whose size is near 2^32",
       [&](RawSequence& s, PositionObject&) {
         return s.bytes(&frameUnit, sizeof frameUnit).event(0, nearlyFourGigabytes, LV2_ATOM__Object).buffer();
       },
       false},
      {"a property value that claims more than its object holds",
       [&](RawSequence& s, PositionObject& p) {
         return s.bytes(&frameUnit, sizeof frameUnit).atom(p.lyingAboutItsLastValue(9.0, 64)).buffer();
       },
       false},
      {"a property value whose size is near 2^32",
       [&](RawSequence& s, PositionObject& p) {
         return s.bytes(&frameUnit, sizeof frameUnit).atom(p.lyingAboutItsLastValue(9.0, nearlyFourGigabytes)).buffer();
       },
       false},
      {"an object that ends inside a property header",
       [&](RawSequence& s, PositionObject& p) {
         return s.bytes(&frameUnit, sizeof frameUnit).atom(p.cutTo(9.0, sizeof(LV2_Atom_Object_Body) + 8)).buffer();
       },
       false},
      {"a good message, then an event that runs past the sequence",
       [&](RawSequence& s, PositionObject& p) {
         return s.bytes(&frameUnit, sizeof frameUnit)
             .atom(p.playing(3.0))
             .event(0, nearlyFourGigabytes, LV2_ATOM__Object)
             .buffer();
       },
       true},
      {"a good message, then a lying one",
       [&](RawSequence& s, PositionObject& p) {
         s.bytes(&frameUnit, sizeof frameUnit).atom(p.playing(3.0));
         return s.atom(p.lyingAboutItsLastValue(9.0, nearlyFourGigabytes)).buffer();
       },
       true},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.what);
    UridMap urids;
    RawSequence sequence(urids);
    PositionObject object(urids);
    std::vector<uint8_t> hostile = c.time(sequence, object);

    Instance attacked(urids), expected(urids);
    attacked.run(hostile);
    RawSequence good(urids);
    expected.run(c.goodMessageApplies ? good.bytes(&frameUnit, sizeof frameUnit).atom(object.playing(3.0)).buffer()
                                      : std::vector<uint8_t>{});
    // The next block shows what the transport was left as.
    attacked.run({});
    expected.run({});
    EXPECT_TRUE(bitIdentical(attacked.heard, expected.heard));
  }
}

// Activation forgets the transport followed before and the processor's whole history, so the
// re-activated instance is bit for bit a fresh one from its first frame, whether or not the host
// sends a position again.
TEST(Lv2EffectActivation, AReactivatedInstanceIsAFreshOne) {
  struct Case {
    const char* what;
    bool positionAfterActivation;
  };
  for (const Case& c : {Case{"free-running after", false}, Case{"following a new position after", true}}) {
    SCOPED_TRACE(c.what);
    UridMap urids;
    PositionObject object(urids);
    const uint64_t frameUnit = 0;
    auto playing = [&](double beat) { return RawSequence(urids).bytes(&frameUnit, sizeof frameUnit).atom(object.playing(beat)).buffer(); };
    std::vector<uint8_t> after = c.positionAfterActivation ? playing(40.0) : std::vector<uint8_t>{};

    Instance used(urids), fresh(urids);
    // An odd number of frames leaves the processor's per-frame state on its other phase.
    used.run(playing(7.0), block - 1);
    used.run({});
    used.activate();
    used.run(after);
    used.run({});
    fresh.run(after);
    fresh.run({});
    EXPECT_TRUE(bitIdentical(used.heard, fresh.heard));
  }
}

}  // namespace
