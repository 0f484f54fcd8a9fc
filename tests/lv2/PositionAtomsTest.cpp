/*
 * Forges atoms into one fixture buffer and feeds them to readPositionMessage. Numbers of each
 * forge type are read as doubles, values of other types are absent, and only time:Position
 * objects, or Blank objects carrying that type, are messages. The forge and TimeUrids share one
 * UridMap, so forged keys carry the same URIDs the reader compares against.
 */
#include <gtest/gtest.h>
#include <lv2/atom/forge.h>
#include <lv2/time/time.h>

#include <cstdint>
#include <functional>

#include "checks/UridMap.h"
#include "lv2/PositionAtoms.h"

namespace {

class PositionAtoms : public ::testing::Test {
 protected:
  // map is declared before urids, so it is built before TimeUrids::mapped reads from it.
  PositionAtoms() : urids(TimeUrids::mapped(*map.map())) { lv2_atom_forge_init(&forge, map.map()); }

  // An object of `type` whose properties `write` forges.
  const LV2_Atom& object(LV2_URID type, const std::function<void()>& write) {
    // Each call forges from the start of the buffer, so the returned reference holds only until
    // the next forge into it.
    lv2_atom_forge_set_buffer(&forge, buffer, sizeof buffer);
    LV2_Atom_Forge_Frame frame;
    lv2_atom_forge_object(&forge, &frame, 0, type);
    write();
    // Popping the frame sets the object's size to cover the properties that write added.
    lv2_atom_forge_pop(&forge, &frame);
    return *reinterpret_cast<const LV2_Atom*>(buffer);
  }

  void key(const char* uri) { lv2_atom_forge_key(&forge, map(uri)); }

  UridMap map;
  TimeUrids urids;
  LV2_Atom_Forge forge;
  // alignas(8) keeps the atom header and 64-bit bodies aligned where the forge writes them.
  alignas(8) uint8_t buffer[1024];
};

TEST_F(PositionAtoms, NumbersOfEveryTypeAreRead) {
  const LV2_Atom& atom = object(urids.timePosition, [&] {
    key(LV2_TIME__beatsPerMinute);
    lv2_atom_forge_float(&forge, 133.5f);
    key(LV2_TIME__beat);
    // 1e10 + 0.25 survives only as a double, so the test shows the value is not narrowed to float
    // on the way through.
    lv2_atom_forge_double(&forge, 1e10 + 0.25);
    key(LV2_TIME__beatUnit);
    lv2_atom_forge_int(&forge, 8);
    key(LV2_TIME__bar);
    // 2^40 is beyond int32, so a long is read at full width.
    lv2_atom_forge_long(&forge, int64_t{1} << 40);
    key(LV2_TIME__speed);
    // A zero speed is present, not absent.
    lv2_atom_forge_double(&forge, 0.0);
  });
  PositionMessage message;
  ASSERT_TRUE(readPositionMessage(atom, urids, message));
  EXPECT_EQ(message.beatsPerMinute, 133.5);
  EXPECT_EQ(message.beat, 1e10 + 0.25);
  EXPECT_EQ(message.beatUnit, 8.0);
  EXPECT_EQ(message.bar, static_cast<double>(int64_t{1} << 40));
  EXPECT_EQ(message.speed, 0.0);
  // Keys that were not sent stay empty optionals.
  EXPECT_FALSE(message.barBeat);
  EXPECT_FALSE(message.beatsPerBar);
}

// Values of other types, and keys the follower does not use, are left out.
TEST_F(PositionAtoms, OtherTypesCountAsAbsent) {
  const LV2_Atom& atom = object(urids.timePosition, [&] {
    key(LV2_TIME__beatsPerMinute);
    lv2_atom_forge_bool(&forge, true);
    key(LV2_TIME__beat);
    // The string "12" holds digits but is still dropped, because only number atoms are read.
    lv2_atom_forge_string(&forge, "12", 2);
    key(LV2_TIME__frame);
    lv2_atom_forge_long(&forge, 4800);
    key(LV2_TIME__barBeat);
    lv2_atom_forge_float(&forge, 1.5f);
  });
  PositionMessage message;
  ASSERT_TRUE(readPositionMessage(atom, urids, message));
  EXPECT_FALSE(message.beatsPerMinute);
  EXPECT_FALSE(message.beat);
  EXPECT_EQ(message.barBeat, 1.5);
}

TEST_F(PositionAtoms, OnlyPositionObjectsAreMessages) {
  PositionMessage message;
  EXPECT_FALSE(readPositionMessage(object(map(LV2_TIME__Rate), [] {}), urids, message));
  lv2_atom_forge_set_buffer(&forge, buffer, sizeof buffer);
  lv2_atom_forge_double(&forge, 4.0);
  // A bare double, forged with no object around it, is not a message.
  EXPECT_FALSE(readPositionMessage(*reinterpret_cast<const LV2_Atom*>(buffer), urids, message));
  // Older hosts send blank objects.
  LV2_Atom& blank = const_cast<LV2_Atom&>(object(urids.timePosition, [] {}));
  // Only the atom's type changes; the object's own type stays time:Position, and the reader
  // accepts it as a message.
  blank.type = urids.atomBlank;
  EXPECT_TRUE(readPositionMessage(blank, urids, message));
}

}  // namespace
