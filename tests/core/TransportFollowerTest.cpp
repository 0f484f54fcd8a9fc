/*
 * Tests how a TransportFollower turns host position messages into the Transport the LFO follows.
 * The tests check that beats in any beat unit or in bars become quarters, that the position moves
 * on by the frames played, that jumps are flagged, and that unusable values give no transport.
 * Each block runs receive when a message arrives, then transport(), then played(frames,
 * synchronised). The jumped flag stays set until a synchronised block has been played.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/TransportFollower.h"

namespace {

constexpr double rate = 48000.0;
constexpr double tempo = 120.0;
// Quarter notes per frame at 120 quarters a minute.
constexpr double quartersPerFrame = tempo / 60.0 / rate;

// Beats are quarters here, since beatUnit is 4, and a speed of 1 marks a playing transport; the
// bar fields stay unset.
PositionMessage playingAt(double beat, double bpm = tempo) {
  PositionMessage message;
  message.beatsPerMinute = bpm;
  message.beatUnit = 4.0;
  message.beat = beat;
  message.speed = 1.0;
  return message;
}

class Follower : public ::testing::Test {
 protected:
  // The transport for the next frames, which are then played synchronised.
  Transport next(int32_t frames = 0) {
    // The transport is read before played(), because played() moves the position on and can clear
    // the jump.
    const Transport* transport = follower.transport();
    EXPECT_NE(transport, nullptr);
    // The copy outlives the next played() call, and a null transport yields a default so that the
    // test continues after the failed expectation.
    Transport copy = transport != nullptr ? *transport : Transport{};
    follower.played(frames, true);
    return copy;
  }

  // At 48 kHz and 120 bpm, quartersPerFrame is 1/24000.
  TransportFollower follower{rate};
};

TEST_F(Follower, WithoutAMessageThereIsNoTransport) { EXPECT_EQ(follower.transport(), nullptr); }

TEST_F(Follower, TheFirstMessageAlignsAndThePositionMovesOnWithTheTempo) {
  follower.receive(playingAt(8.0));
  Transport first = next(100);
  EXPECT_EQ(first.tempoBpm, tempo);
  EXPECT_EQ(first.positionQuarters, 8.0);
  EXPECT_TRUE(first.jumped);
  Transport later = next(50);
  // 100 frames move 8.0 on by 100/24000, to about 8.00417 quarters.
  EXPECT_EQ(later.positionQuarters, 8.0 + 100 * quartersPerFrame);
  EXPECT_FALSE(later.jumped);
  EXPECT_EQ(next().positionQuarters, 8.0 + 150 * quartersPerFrame);
}

// Hosts that send a position every block must not realign the LFO each time, even when their
// figure differs from the extrapolation by a rounding.
TEST_F(Follower, AConfirmingMessageDoesNotRealign) {
  follower.receive(playingAt(8.0));
  next(512);
  // 512 frames give 8 + 512/24000, about 8.02133 quarters.
  double extrapolated = 8.0 + 512 * quartersPerFrame;
  for (double jitter : {0.0, 1e-7, -1e-7, -1e-3}) {
    SCOPED_TRACE(jitter);
    follower.receive(playingAt(extrapolated + jitter));
    Transport confirmed = next(0);
    EXPECT_FALSE(confirmed.jumped);
    // The follower keeps its own extrapolated figure even when the message is off by up to 1e-3
    // quarters, about 24 frames.
    EXPECT_EQ(confirmed.positionQuarters, extrapolated);
  }
}

TEST_F(Follower, AJumpRealignsEitherWay) {
  follower.receive(playingAt(8.0));
  next(512);
  // The first target is 0.01 quarters (240 frames) past the extrapolation and already counts as a
  // jump, as do moves far forward or back.
  for (double target : {8.0 + 512 * quartersPerFrame + 0.01, 100.0, 2.0}) {
    SCOPED_TRACE(target);
    follower.receive(playingAt(target));
    Transport jumped = next(0);
    EXPECT_TRUE(jumped.jumped);
    EXPECT_EQ(jumped.positionQuarters, target);
  }
}

// A realignment waits for a block that follows the tempo (Sync may be off when it arrives).
TEST_F(Follower, ARealignmentWaitsForASynchronisedBlock) {
  follower.receive(playingAt(8.0));
  // An unsynchronised block leaves the realignment owed.
  follower.played(64, false);
  EXPECT_TRUE(follower.transport()->jumped);
  follower.played(64, true);
  EXPECT_FALSE(follower.transport()->jumped);
}

TEST_F(Follower, AStopHoldsThePositionAndAStartRealigns) {
  follower.receive(playingAt(8.0));
  next(480);
  PositionMessage stop = playingAt(8.0 + 480 * quartersPerFrame);
  // A speed of 0 stops the transport: over the next 1000 frames the position does not advance.
  stop.speed = 0.0;
  follower.receive(stop);
  Transport stopped = next(1000);
  EXPECT_FALSE(stopped.jumped);
  EXPECT_EQ(next(1000).positionQuarters, stopped.positionQuarters);
  // Restarting at the very position it stopped at still realigns.
  follower.receive(playingAt(stopped.positionQuarters));
  Transport started = next(10);
  EXPECT_TRUE(started.jumped);
  EXPECT_EQ(started.positionQuarters, stopped.positionQuarters);
}

TEST_F(Follower, PositionsInOtherBeatUnitsAndInBarsBecomeQuarters) {
  PositionMessage eighths = playingAt(6.0, 120.0);
  // In eighths, 120 beats a minute is 60 quarters, and beat 6 is quarter 3.
  eighths.beatUnit = 8.0;
  follower.receive(eighths);
  Transport first = next();
  EXPECT_EQ(first.tempoBpm, 60.0);
  EXPECT_EQ(first.positionQuarters, 3.0);

  PositionMessage bars;
  bars.bar = 2.0;
  bars.barBeat = 1.5;
  bars.beatsPerBar = 3.0;
  bars.beatUnit = 4.0;
  follower.receive(bars);
  // Bar 2 of 3/4 starts 2 × 3 = 6 quarters in, plus 1.5 gives 7.5.
  EXPECT_EQ(next().positionQuarters, 7.5);
}

TEST_F(Follower, AMessageWithoutPositionKeepsItAndChangesTheTempo) {
  follower.receive(playingAt(8.0));
  next(480);
  PositionMessage faster;
  faster.beatsPerMinute = 240.0;
  // Without a beat the position goes on from its extrapolation, now at twice the rate: 480 frames
  // add 960/24000 quarters.
  follower.receive(faster);
  Transport now = next(480);
  EXPECT_FALSE(now.jumped);
  EXPECT_EQ(now.tempoBpm, 240.0);
  EXPECT_EQ(next().positionQuarters, now.positionQuarters + 480 * 2 * quartersPerFrame);
}

// Nothing a host sends may reach the LFO as a transport it cannot follow; the next good message
// is a first one again.
TEST_F(Follower, AbsurdValuesLeaveNoTransportUntilAGoodMessage) {
  struct Case {
    const char* what;
    void (*spoil)(PositionMessage&);
  } cases[] = {
      {"tempo NaN", [](PositionMessage& m) { m.beatsPerMinute = NAN; }},
      {"tempo infinite", [](PositionMessage& m) { m.beatsPerMinute = INFINITY; }},
      {"tempo 0", [](PositionMessage& m) { m.beatsPerMinute = 0.0; }},
      {"tempo negative", [](PositionMessage& m) { m.beatsPerMinute = -120.0; }},
      {"tempo huge", [](PositionMessage& m) { m.beatsPerMinute = 1e300; }},
      {"beat NaN", [](PositionMessage& m) { m.beat = NAN; }},
      {"beat infinite", [](PositionMessage& m) { m.beat = -INFINITY; }},
      {"beat far out", [](PositionMessage& m) { m.beat = 1e15; }},
      {"beat unit 0", [](PositionMessage& m) { m.beatUnit = 0.0; }},
      {"beat unit negative", [](PositionMessage& m) { m.beatUnit = -4.0; }},
      {"speed NaN", [](PositionMessage& m) { m.speed = NAN; }},
      {"speed huge", [](PositionMessage& m) { m.speed = 1e12; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh follower per case, so no spoiled state carries over into the next case.
    TransportFollower fresh(rate);
    fresh.receive(playingAt(4.0));
    fresh.played(100, true);
    PositionMessage bad = playingAt(4.0);
    c.spoil(bad);
    fresh.receive(bad);
    EXPECT_EQ(fresh.transport(), nullptr);
    // Playing frames does not bring the transport back.
    fresh.played(100, true);
    EXPECT_EQ(fresh.transport(), nullptr);
    fresh.receive(playingAt(5.0));
    ASSERT_NE(fresh.transport(), nullptr);
    // Even a forward move of one quarter is flagged as a jump, because the follower treats it as a
    // first message.
    EXPECT_TRUE(fresh.transport()->jumped);
    EXPECT_EQ(fresh.transport()->positionQuarters, 5.0);
  }
}

}  // namespace
