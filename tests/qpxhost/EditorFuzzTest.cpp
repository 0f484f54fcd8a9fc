#include <gtest/gtest.h>

#include <regex>

#include "support/ToolRun.h"

namespace {

struct FuzzedModule {
  const char* name;
  const char* finding;  // a pattern for the report line's text after "FAIL  editor fuzz, seed 1: "
};

void PrintTo(const FuzzedModule& module, std::ostream* out) { *out << module.name; }

// Each module misbehaves only under what the fuzz alone does; the finding must say where, so that
// the same seed can be run again by hand.
const FuzzedModule fuzzedModules[] = {
    {"WheelAutomatesOutOfRange", "seed 1, step [0-9]+, wheel [^:]+: the editor automated parameter 0 with 1.5"},
    {"StuckAfterWheel", "the module hung at seed 1, step [0-9]+, [^(]+ \\(no answer within [0-9]+ s\\)"},
};

class EditorFuzzFindings : public testing::TestWithParam<FuzzedModule> {};

TEST_P(EditorFuzzFindings, NameTheirSeedAndStep) {
  std::string module = modulePath(std::string("Qpxhost") + GetParam().name + "Module.so");
  ToolRun run = runQpxhost({"--module", module, "validate", "--seed", "1", "--editor-fuzz", "1"});
  EXPECT_EQ(run.exitCode, 1);
  std::smatch found;
  std::regex line("\nFAIL  editor fuzz, seed 1: (" + std::string(GetParam().finding) + ")\n");
  ASSERT_TRUE(std::regex_search(run.out, found, line)) << run.out;

  // The same seed finds the same thing at the same step again.
  ToolRun again = runQpxhost({"--module", module, "validate", "--seed", "1", "--editor-fuzz", "1"});
  EXPECT_NE(again.out.find(found[1].str()), std::string::npos) << again.out;
}

INSTANTIATE_TEST_SUITE_P(Modules, EditorFuzzFindings, testing::ValuesIn(fuzzedModules),
                         [](const testing::TestParamInfo<FuzzedModule>& info) { return std::string(info.param.name); });

}  // namespace
