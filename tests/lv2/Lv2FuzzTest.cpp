// The fuzz host finds what each small broken binary does wrong, and says where, so that the same
// seed can be run again by hand.
#include <gtest/gtest.h>

#include <regex>

#include "support/ToolRun.h"

namespace {

struct BrokenBinary {
  const char* name;
  const char* finding;  // a pattern for the report line's text after "FAIL  lv2 fuzz, seed 1: "
};

void PrintTo(const BrokenBinary& binary, std::ostream* out) { *out << binary.name; }

const BrokenBinary brokenBinaries[] = {
    {"UnwrittenOddFrame", "seed 1, step [0-9]+, run [0-9]*[13579] frames[^:]*: out_[lr] frame [0-9]+ was not written"},
    {"AllocatesInRun", "seed 1, step [0-9]+, run [0-9]+ frames[^:]*: run allocated memory [0-9]+ times"},
    // A read past the time port's buffer faults on the page after it, or AddressSanitizer stops it.
    {"TrustsAtomSizes", "the module crashed at seed 1, step [0-9]+, run [^(]+\\((Segmentation fault|exit code 1)\\)"},
    {"HangsOnEmptyBlock", "the module hung at seed 1, step [0-9]+, run 0 frames[^(]+\\(no answer within [0-9]+ s\\)"},
};

ToolRun fuzzSeedOne(const std::string& binary) {
  return runProgram(modulePath("lv2fuzz"), {"--plugin", modulePath(binary), "--seeds", "1", "--seed", "1"});
}

class Lv2FuzzFindings : public testing::TestWithParam<BrokenBinary> {};

TEST_P(Lv2FuzzFindings, NameTheirSeedAndStep) {
  std::string binary = std::string("Lv2Fuzz") + GetParam().name + "Plugin.so";
  ToolRun run = fuzzSeedOne(binary);
  EXPECT_EQ(run.exitCode, 1);
  std::smatch found;
  std::regex line("(?:^|\n)FAIL  lv2 fuzz, seed 1: (" + std::string(GetParam().finding) + ")\n");
  ASSERT_TRUE(std::regex_search(run.out, found, line)) << run.out;

  // The same seed finds the same thing at the same step again.
  ToolRun again = fuzzSeedOne(binary);
  EXPECT_NE(again.out.find(found[1].str()), std::string::npos) << again.out;
}

INSTANTIATE_TEST_SUITE_P(Binaries, Lv2FuzzFindings, testing::ValuesIn(brokenBinaries),
                         [](const testing::TestParamInfo<BrokenBinary>& info) { return std::string(info.param.name); });

}  // namespace
