#include <gtest/gtest.h>

#include <cmath>

#include "core/NoteTable.h"
#include "core/TypedControls.h"

namespace {

// Percent controls are value/100 in single precision, so whole percents give the factory values.
TEST(TypedControls, WholePercentsAreHundredths) {
  for (float percent : {0.0f, 11.0f, 34.0f, 75.0f, 80.0f, 100.0f}) {
    EXPECT_EQ(typedValueFor(ControlKind::Percent, percent / 100.0f), percent);
  }
}

TEST(TypedControls, AnyHostValueMapsIntoRange) {
  struct Case {
    ControlKind kind;
    float typed;
    float coreValue;
  } cases[] = {
      {ControlKind::Percent, -5.0f, 0.0f},    {ControlKind::Percent, 250.0f, 1.0f},  {ControlKind::Percent, NAN, 0.0f},
      {ControlKind::Toggle, 0.0f, 0.0f},      {ControlKind::Toggle, 0.2f, 1.0f},     {ControlKind::Toggle, -1.0f, 0.0f},
      {ControlKind::Toggle, NAN, 0.0f},       {ControlKind::Rate, 0.0f, 0.0f},       {ControlKind::Rate, 50.0f, 1.0f},
      {ControlKind::Rate, NAN, 0.0f},         {ControlKind::Rate, 0.01f, 0.0f},      {ControlKind::Rate, -INFINITY, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(coreValueOfTyped(c.kind, c.typed), c.coreValue);
  }
}

TEST(TypedControls, NotesRoundToTheNearestNote) {
  struct Case {
    float typed;
    int32_t note;
  } cases[] = {{0.0f, 0}, {2.4f, 2}, {2.5f, 3}, {16.9f, 17}, {17.0f, 17}, {99.0f, 17}, {-3.0f, 0}, {NAN, 0}, {INFINITY, 17}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(noteOfTyped(c.typed), c.note);
  }
}

// A speed's rate and note both come back to the same sound: the rate through speedForHertz, the
// note through the note table's own spacing.
TEST(TypedControls, RateAndNoteInvertTheCoresMappings) {
  for (int32_t note = 0; note < noteCount; ++note) {
    EXPECT_EQ(typedValueFor(ControlKind::Note, speedForNote(note)), static_cast<float>(note));
  }
  for (float speed : {0.0f, 0.11f, 0.3f, 0.5f, 1.0f}) {
    SCOPED_TRACE(speed);
    EXPECT_EQ(speedForHertz(typedValueFor(ControlKind::Rate, speed)), speed);
  }
}

// Speed's two faces: the note while the LFO follows a tempo, the rate otherwise.
TEST(TypedControls, SpeedTakesTheFaceOfItsMode) {
  EXPECT_EQ(SpeedFaces::ofTyped(5.0f, 9.0f).speed(true), speedForNote(9));
  EXPECT_EQ(SpeedFaces::ofTyped(5.0f, 9.0f).speed(false), speedForHertz(5.0f));
  EXPECT_EQ(SpeedFaces::ofTyped(NAN, NAN).speed(true), speedForNote(0));
  EXPECT_EQ(SpeedFaces::ofTyped(NAN, NAN).speed(false), 0.0f);
}

}  // namespace
