#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "core/NumberText.h"
#include "plugin/HostText.h"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

// A text of many digits: "0." and `zeros` zeros before a 1, or a 1 and `zeros` zeros before the point.
std::string smallNumber(size_t zeros) { return "0." + std::string(zeros, '0') + "1"; }
std::string largeNumber(size_t zeros) { return "1" + std::string(zeros, '0') + ".5"; }

struct NumberCase {
  std::string text;
  bool reads;
  double value;
};

// What "%f" reads at the start of each text, whatever the length of its digits.
const NumberCase numberCases[] = {
    {"42", true, 42.0},
    {"  -12.5%", true, -12.5},
    {"+.5e1x", true, 5.0},
    {"5.", true, 5.0},
    {"1e", true, 1.0},
    {"1e+", true, 1.0},
    {"0x1.8p1", true, 3.0},
    {"-0X10", true, -16.0},
    {"0x.8", true, 0.5},
    {"0x1p-1074", true, 4.9406564584124654e-324},
    {"0x1p-1080", true, 0.0},
    {"0x1p1024", true, inf},
    {"0x", true, 0.0},
    {"0xg", true, 0.0},
    {"0x-1", true, 0.0},
    {"0xinf", true, 0.0},
    {"InFinity", true, inf},
    {"-inf", true, -inf},
    {"1e400", true, inf},
    {"-1e400", true, -inf},
    {"1e-400", true, 0.0},
    {"1e99999999999999999999999", true, inf},
    {"1e-99999999999999999999999", true, 0.0},
    {smallNumber(330), true, 0.0},
    {smallNumber(330) + "e400", true, 1e69},
    {smallNumber(100), true, 1e-101},
    {largeNumber(400), true, inf},
    {largeNumber(400) + "e-500", true, 1e-100},
    {largeNumber(400) + "e-380", true, 1e20},
    {"", false, 0.0},
    {".", false, 0.0},
    {"-", false, 0.0},
    {"--5", false, 0.0},
    {"+-5", false, 0.0},
    {"e5", false, 0.0},
    {"On", false, 0.0},
};

TEST(ReadLeadingNumber, ReadsWhatPercentFReads) {
  for (const NumberCase& c : numberCases) {
    double value = -7.0;
    bool reads = readLeadingNumber(c.text.c_str(), value);
    std::string shown = c.text.size() > 40 ? c.text.substr(0, 20) + "..." + c.text.substr(c.text.size() - 10) : c.text;
    EXPECT_EQ(reads, c.reads) << shown;
    if (c.reads) {
      EXPECT_DOUBLE_EQ(value, c.value) << shown;
    }
  }
  double value = 0.0;
  EXPECT_TRUE(readLeadingNumber("nan(7)", value));
  EXPECT_TRUE(std::isnan(value));
  EXPECT_FALSE(readLeadingNumber(nullptr, value));
}

#if defined(__GLIBC__)
// glibc's strtod in the C locale is the reference for the number a text begins with.
TEST(ReadLeadingNumber, AgreesWithGlibcStrtod) {
  for (const NumberCase& c : numberCases) {
    if (!c.reads) continue;
    double value = 0.0;
    readLeadingNumber(c.text.c_str(), value);
    EXPECT_DOUBLE_EQ(value, std::strtod(c.text.c_str(), nullptr)) << c.text.substr(0, 40);
  }
}
#endif

}  // namespace
