/*
 * Checks how parameter values turn into text and back. Read-outs show the value the effect would
 * store, and host texts truncate and name switch states. Typed and host texts parse back to
 * clamped normalized values, accepting a decimal comma and note names when synced.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/Parameters.h"

namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// The buffer size is passed, so the formatter writes no more than 32 bytes.
std::string display(int32_t index, float value, bool syncOn = false) {
  char text[32];
  formatDisplayValue(index, value, syncOn, text, sizeof text);
  return text;
}

std::string host(int32_t index, float value, bool syncOn = false) {
  char text[32];
  formatHostValue(index, value, syncOn, text, sizeof text);
  return text;
}

struct DisplayCase {
  int32_t index;
  float value;
  bool syncOn;
  const char* text;
};

// The read-outs show only what a stored value can be: anything else shows as the value the
// effect would store for it.
TEST(ParameterTexts, ReadoutsShowTheNearestValidValue) {
  // Speed 0.5 gives 0.5 × 9.99 + 0.01 = 5.005 Hz, shown as 5.0Hz. When synced, 7 clamps to 1 and
  // shows like 1, and -3 clamps to 0, shown as 1/1.
  const DisplayCase cases[] = {
      {ParamFeedback, 0.124f, false, "12%"}, {ParamSpeed, 0.5f, false, "5.0Hz"},  {ParamSpeed, 1.0f, false, "10.0Hz"},
      {ParamSpeed, 1.0f, true, "1/32 D"},    {ParamSpeed, 7.0f, true, "1/32 D"},   {ParamSpeed, -3.0f, true, "1/1"},
      {ParamFeedback, 1.5f, false, "100%"},  {ParamFeedback, nan, false, "0%"},    {ParamFeedback, -inf, false, "0%"},
      {ParamSpeed, nan, false, "0.0Hz"},     {ParamSpeed, inf, false, "10.0Hz"},   {ParamMonoStereo, 1.0f, false, "Stereo"},
      {ParamSync, 0.2f, false, "Off"},
  };
  for (const DisplayCase& c : cases) EXPECT_EQ(display(c.index, c.value, c.syncOn), c.text) << c.index << " " << c.value;
}

TEST(ParameterTexts, HostTextsTruncateAndNameSwitchStates) {
  // 12.9% gives 12, which truncates rather than rounds, just as 5.005 Hz gives 5.
  EXPECT_EQ(host(ParamFeedback, 0.129f), "12");
  EXPECT_EQ(host(ParamSpeed, 0.5f), "5");
  EXPECT_EQ(host(ParamSpeed, 0.3f, true), "1/32");
  EXPECT_EQ(host(ParamEnableSpeed, 1.0f), "On");
  EXPECT_EQ(host(ParamMonoStereo, 0.0f), "Mono");
  EXPECT_STREQ(hostUnit(ParamSpeed, true), "Note");
  EXPECT_STREQ(hostUnit(ParamSpeed, false), "Hz");
  EXPECT_STREQ(hostUnit(ParamFeedback, false), "%");
}

TEST(ParameterTexts, TypedTextsReadAsTheReadoutsShowThem) {
  EXPECT_FLOAT_EQ(valueFromTypedText(ParamSpeed, "20", false), 1.0f);
  // Inverts the rate formula: 5.0 Hz maps to (5.0 − 0.01) / 9.99.
  EXPECT_FLOAT_EQ(valueFromTypedText(ParamSpeed, "5,0", false), (5.0f - 0.01f) / 9.99f);
  EXPECT_FLOAT_EQ(valueFromTypedText(ParamSpeed, "1/8 T", true), 9.0f / 17.0f);
  // A lowercase t matches no note name and reads as 0.
  EXPECT_FLOAT_EQ(valueFromTypedText(ParamSpeed, "1/8 t", true), 0.0f);
  EXPECT_FLOAT_EQ(valueFromTypedText(ParamFeedback, std::string(300, '9').c_str(), false), 1.0f)
      << "a long text is read bounded";
  EXPECT_FLOAT_EQ(valueFromTypedText(ParamFeedback, "nan", false), 0.0f);
  EXPECT_FLOAT_EQ(valueFromTypedText(ParamFeedback, "55,5", false), 0.555f);
}

TEST(ParameterTexts, HostTypedValuesAreStoredValid) {
  // Host text is in percent: 250 clamps to 1 and -3 to 0.
  EXPECT_FLOAT_EQ(valueFromHostText(ParamFeedback, "250"), 1.0f);
  EXPECT_FLOAT_EQ(valueFromHostText(ParamFeedback, "-3"), 0.0f);
  EXPECT_FLOAT_EQ(valueFromHostText(ParamFeedback, "nan"), 0.0f);
  // A switch stores 0.7 as 1 and unreadable text as 0.
  EXPECT_FLOAT_EQ(valueFromHostText(ParamSync, "0.7"), 1.0f);
  EXPECT_FLOAT_EQ(valueFromHostText(ParamSync, "text"), 0.0f);
}

}  // namespace
