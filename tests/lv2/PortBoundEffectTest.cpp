// The UI's side of the ports: host values in, a user's values out in the ports' units, and Speed on
// the rate or the note port as Sync says.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/FactoryPrograms.h"
#include "core/NoteTable.h"
#include "lv2/PortValues.h"
#include "lv2/ui/PortBoundEffect.h"

namespace {

// One writePort call as the effect made it; == compares the float exactly, so an expected value
// must be computed the way the effect computes it.
struct Written {
  PortIndex port;
  float value;
  bool operator==(const Written& other) const { return port == other.port && value == other.value; }
};

// One touchPort call: beginEdit arrives as grabbed true and endEdit as grabbed false.
struct Touched {
  PortIndex port;
  bool grabbed;
  bool operator==(const Touched& other) const { return port == other.port && grabbed == other.grabbed; }
};

// Plays the host for the effect: it keeps every write and every touch in call order, so tests can
// check both the values and the order they came in.
class RecordingWriter : public PortBoundEffect::PortWriter {
 public:
  void writePort(PortIndex port, float value) override { written.push_back({port, value}); }
  void touchPort(PortIndex port, bool grabbed) override { touched.push_back({port, grabbed}); }
  std::vector<Written> written;
  std::vector<Touched> touched;
};

// The bit takeHostChanges reports for a parameter index, e.g. bit(3) is 8; an index must be below
// 32 for the shift to be defined.
constexpr uint32_t bit(int32_t index) { return 1u << index; }

// writer is declared before effect, so it is already built when effect is initialised with a
// reference to it.
class PortBound : public testing::Test {
 protected:
  RecordingWriter writer;
  PortBoundEffect effect{writer};
};

TEST_F(PortBound, AFreshUiShowsAFreshInstancesValuesAndMarksNothingButSpeed) {
  for (int32_t index = 0; index < ParamCount; ++index) {
    if (index == ParamSpeed) continue;
    // Speed is skipped because its value depends on which port Sync picks.
    EXPECT_EQ(effect.binding().parameterValue(index), factoryPrograms[0].values[index]) << parameterTable[index].name;
  }
  // A second call returns 0, so takeHostChanges clears every mark it returns.
  EXPECT_EQ(effect.binding().takeHostChanges(), bit(ParamSpeed));
  EXPECT_EQ(effect.binding().takeHostChanges(), 0u);
}

TEST_F(PortBound, HostValuesBecomeCoreValuesMarkedForTheNextIdle) {
  struct Case {
    PortIndex port;
    float portValue;
    Param param;
    float coreValue;
  };
  // Out-of-range port values show how the binding converts them: 250 on the percent Mix port
  // clamps to 1, NaN on Output gives 0, and 0.3 on the LFO toggle reads as on.
  const Case cases[] = {
      {PortFeedback, 40.0f, ParamFeedback, coreValueOfTyped(ControlKind::Percent, 40.0f)},
      {PortMix, 250.0f, ParamMixLevel, 1.0f},
      {PortOutput, NAN, ParamOutputLevel, 0.0f},
      {PortStereo, 0.0f, ParamMonoStereo, 0.0f},
      {PortLfo, 0.3f, ParamEnableSpeed, 1.0f},
      {PortRate, 5.0f, ParamSpeed, speedForHertz(5.0f)},
  };
  // With Sync off, the Rate port decides Speed. Clearing the marks this leaves means each case's
  // mask holds only its own parameter's bit.
  effect.portChanged(PortSync, 0.0f);
  effect.binding().takeHostChanges();
  for (const Case& c : cases) {
    SCOPED_TRACE(portTable[c.port].symbol);
    effect.portChanged(c.port, c.portValue);
    EXPECT_EQ(effect.binding().takeHostChanges(), bit(c.param));
    EXPECT_EQ(effect.binding().parameterValue(c.param), c.coreValue);
  }
  EXPECT_TRUE(writer.written.empty()) << "the host's own values go back to nobody";
}

// The bypass has no control on the panel: its value changes nothing the panel shows.
TEST_F(PortBound, PortsThatSetNoParameterAndIndicesPastTheTableChangeNothing) {
  effect.binding().takeHostChanges();
  // These are audio ports, the time port, the bypass, the first index past the table and a far
  // index. Each is sent 0 and then 1, so the value changes whichever value it started at.
  for (uint32_t port : {uint32_t{PortInLeft}, uint32_t{PortOutRight}, uint32_t{PortTime}, uint32_t{PortEnabled},
                        uint32_t{PortCount}, 1000u}) {
    effect.portChanged(port, 0.0f);
    effect.portChanged(port, 1.0f);
  }
  EXPECT_EQ(effect.binding().takeHostChanges(), 0u);
}

// Both speeds are kept: whichever Sync picks is shown, whoever toggles it.
TEST_F(PortBound, SpeedFollowsTheRateOrTheNotePortAsSyncSays) {
  float rateSpeed = speedForHertz(2.5f);
  float noteSpeed = speedForNote(7);
  effect.portChanged(PortRate, 2.5f);
  effect.portChanged(PortNote, 7.0f);
  // Sync is off, so the rate's speed shows even though the note port was written last.
  effect.portChanged(PortSync, 0.0f);
  EXPECT_EQ(effect.binding().parameterValue(ParamSpeed), rateSpeed);
  effect.binding().takeHostChanges();

  effect.portChanged(PortSync, 1.0f);
  // Switching Sync marks Speed as well as Sync, because the shown speed changes source.
  EXPECT_EQ(effect.binding().takeHostChanges(), bit(ParamSync) | bit(ParamSpeed));
  EXPECT_EQ(effect.binding().parameterValue(ParamSpeed), noteSpeed);

  effect.portChanged(PortRate, 9.0f);
  EXPECT_EQ(effect.binding().parameterValue(ParamSpeed), noteSpeed) << "the rate waits while Sync is on";

  // The user's Sync change brings back the rate the host sent while Sync was on: 9 Hz, not the 2.5
  // Hz that was shown before. Only Speed's bit is tested, because the user's change may mark other
  // parameters too.
  effect.binding().setParameterByUser(ParamSync, 0.0f);
  EXPECT_EQ(effect.binding().parameterValue(ParamSpeed), speedForHertz(9.0f));
  EXPECT_EQ(effect.binding().takeHostChanges() & bit(ParamSpeed), bit(ParamSpeed)) << "the panel shows the rate at its idle";
}

TEST_F(PortBound, AUsersValueIsWrittenInThePortsUnits) {
  struct Case {
    const char* what;
    bool syncOn;
    Param param;
    float value;
    Written expected;
  };
  // A user value above 1 writes the port's top value, e.g. Mix at 1.5 writes 100. With Sync on,
  // Speed goes to the Note port as a whole note index, rounded by noteIndexForSpeed when the value
  // falls between notes.
  const Case cases[] = {
      {"percent", false, ParamFeedback, 0.42f, {PortFeedback, typedValueFor(ControlKind::Percent, 0.42f)}},
      {"percent past the top", false, ParamMixLevel, 1.5f, {PortMix, 100.0f}},
      {"toggle", false, ParamMonoStereo, 1.0f, {PortStereo, 1.0f}},
      {"toggle off", false, ParamEnableSpeed, 0.0f, {PortLfo, 0.0f}},
      {"free speed", false, ParamSpeed, 0.5f, {PortRate, typedValueFor(ControlKind::Rate, 0.5f)}},
      {"synchronised speed", true, ParamSpeed, speedForNote(11), {PortNote, 11.0f}},
      {"synchronised speed between notes", true, ParamSpeed, 0.5f, {PortNote, static_cast<float>(noteIndexForSpeed(0.5f))}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    effect.portChanged(PortSync, c.syncOn ? 1.0f : 0.0f);
    writer.written.clear();
    effect.binding().setParameterByUser(c.param, c.value);
    // Exactly one write per user value, even for Speed, which goes to only one of the Rate and
    // Note ports.
    ASSERT_EQ(writer.written.size(), 1u);
    EXPECT_EQ(writer.written[0], c.expected);
    // The core keeps the clamped user value, e.g. 0.5 between notes stays 0.5 and is not moved to
    // the note's own speed.
    EXPECT_EQ(effect.binding().parameterValue(c.param), clampToUnit(c.value)) << "the control keeps its place";
  }
}

TEST_F(PortBound, AnIndexThatIsNoParameterWritesNothing) {
  // -1, ParamCount and 1000 all lie outside 0 to ParamCount-1; none of the three binding calls may
  // reach the writer.
  for (int32_t index : {-1, int32_t{ParamCount}, 1000}) {
    effect.binding().setParameterByUser(index, 0.5f);
    effect.binding().beginEdit(index);
    effect.binding().endEdit(index);
  }
  EXPECT_TRUE(writer.written.empty());
  EXPECT_TRUE(writer.touched.empty());
}

TEST_F(PortBound, EditsTouchThePortThatCarriesTheParameter) {
  effect.portChanged(PortSync, 0.0f);
  effect.binding().beginEdit(ParamSpeed);
  effect.binding().endEdit(ParamSpeed);
  effect.portChanged(PortSync, 1.0f);
  effect.binding().beginEdit(ParamSpeed);
  effect.binding().beginEdit(ParamTone);
  effect.binding().endEdit(ParamTone);
  effect.binding().endEdit(ParamSpeed);
  // Speed's touches follow Sync (Rate while it is off, Note while it is on). Edits may nest, and
  // each endEdit releases the port its beginEdit grabbed.
  std::vector<Touched> expected = {{PortRate, true}, {PortRate, false}, {PortNote, true},
                                   {PortTone, true}, {PortTone, false}, {PortNote, false}};
  EXPECT_EQ(writer.touched, expected);
}

// Hosts echo a UI's write back to it as a port event; the editor must not see its own edit as the
// host's, as in the Qpx module, where nothing echoes. A later different value is the host's again.
TEST_F(PortBound, TheHostsEchoOfAUsersWriteIsNoHostChange) {
  effect.portChanged(PortSync, 0.0f);
  effect.binding().takeHostChanges();
  // One percent control, one toggle and Speed: the echo must be recognised for each kind of
  // conversion.
  for (Param param : {ParamFeedback, ParamMonoStereo, ParamSpeed}) {
    SCOPED_TRACE(parameterTable[param].name);
    writer.written.clear();
    effect.binding().setParameterByUser(param, 0.37f);
    ASSERT_EQ(writer.written.size(), 1u);
    // The exact port and value just written come back, as a host echoes them.
    effect.portChanged(writer.written[0].port, writer.written[0].value);
    EXPECT_EQ(effect.binding().takeHostChanges(), 0u);
    // The control keeps 0.37 even where the port value converts back to something else, so the
    // echo is not turned into a core value.
    EXPECT_EQ(effect.binding().parameterValue(param), 0.37f) << "the control keeps its place";
  }
  // 90 differs from the echoed value, so it counts as the host's change again.
  effect.portChanged(PortFeedback, 90.0f);
  EXPECT_EQ(effect.binding().takeHostChanges(), bit(ParamFeedback));
}

}  // namespace
