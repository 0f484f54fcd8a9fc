/*
 * Runs the qpxhost tool's validate command against modules and checks its exit code and printed
 * report. The bundled module and a healthy module with other parameters must pass every check.
 * Each broken module must exit with 1, print its own FAIL line and print a FAILED summary.
 * runQpxhost returns a ToolRun whose out and err are searched as plain text.
 */
#include <gtest/gtest.h>

#include "support/ToolRun.h"

namespace {

TEST(Validate, PassesOnTheRealModule) {
  ToolRun run = runQpxhost({"validate", "--seed", "4"});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  // No check may fail, and the summary must count 0 failures.
  EXPECT_EQ(run.out.find("FAIL"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("0 failed"), std::string::npos) << run.out;
  // What validate read of the module's parameters: its percentages and its Sync switch.
  EXPECT_NE(run.out.find("PASS  percentage read-outs typed back"), std::string::npos) << run.out;
  // This line appears only when validate has found the Sync switch and driven it, which the
  // switch's texts alone make possible.
  EXPECT_NE(run.out.find("PASS  Sync on, a transport jumping backwards and forwards"), std::string::npos) << run.out;
}

// A module with parameters unlike Dravenhol's, whose texts alone tell validate what they are.
TEST(Validate, PassesOnAHealthyModuleWithOtherParameters) {
  // --module goes before the subcommand; modulePath finds the built test library by its file name.
  ToolRun run = runQpxhost({"--module", modulePath("QpxhostBalanceModule.so"), "validate", "--seed", "4"});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.out.find("FAIL"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("PASS  percentage read-outs typed back"), std::string::npos) << run.out;
  // Here the switch validate finds is Polarity, and this module asks the host for no time record,
  // so the line names none.
  EXPECT_NE(run.out.find("PASS  Polarity on, no time record"), std::string::npos) << run.out;
}

// One broken module: name both builds its library file name and names its test case.
struct BrokenModule {
  const char* name;
  const char* expectedLine;  // MODULE stands for the module's path; the line may go on after it
};

// Without this, a failing case would print the struct's bytes instead of the module's name.
void PrintTo(const BrokenModule& broken, std::ostream* out) { *out << broken.name; }

// Each module breaks the interface in one way, and validate must say how in one line.
const BrokenModule brokenModules[] = {
    {"Nan", "FAIL  automation every 32 frames stays finite: output 0 frame 0 is nan in sub-block 0"},
    {"NullMain", "FAIL  load, open and close cold: module MODULE: main returned no effect"},
    {"NoMain", "FAIL  load, open and close cold: cannot load module MODULE: MODULE has no exported main"},
    {"AddingOverwrites",
     "FAIL  adding adds onto what the outputs hold, overwriting writes every frame, both sound the same: adding onto "
     "outputs that held noise, program 0 block 0: output 0 frame 0 is 0 instead of "},
    {"LongReadOut",
     "FAIL  texts fit the interface's limits and nothing is written past their terminator: the read-out of parameter 0 "
     "in program 0 at 0 \"0 percent feedback\" has 18 characters; the interface allows 12"},
    {"PastTerminator",
     "FAIL  texts fit the interface's limits and nothing is written past their terminator: the name of parameter 0 in "
     "program 0 wrote byte 9, past its terminator at byte 8"},
    {"NoRateGuard",
     "FAIL  sample rates no stream can have (0, below 0, not finite) are ignored: after a sample rate of 0 Hz, program 0 "
     "block 0: output 0 frame "},
    {"ResetKeepsNan",
     "FAIL  a reset after input that is not finite brings back finite output: output 0 frame 0 is nan in block 0 after "
     "a reset that followed input of nan (program 0)"},
    {"NullText",
     "FAIL  null text pointers are ignored: the module crashed at OP_GET_PARAM_NAME (8) for parameter 0 with a null "
     "text ("},
    {"Crosstalk",
     "FAIL  each output follows its own input alone, every switch on: noise on input 0 alone reached the other side "
     "(program 0 block 0): output 1 frame "},
    {"AnnouncedBlockOnly",
     "FAIL  noise and silence at 8000 Hz, blocks of 1 to 4096 frames and beyond the announced size: output 0 frame 512 "
     "was not written at input frame 0 (program 5, blocks of 2048, 512 announced)"},
};

class BrokenModuleValidation : public testing::TestWithParam<BrokenModule> {};

TEST_P(BrokenModuleValidation, FailsWithALineSayingWhy) {
  // For example, "Nan" gives QpxhostNanModule.so.
  std::string module = modulePath(std::string("Qpxhost") + GetParam().name + "Module.so");
  ToolRun run = runQpxhost({"--module", module, "validate", "--seed", "1"});
  std::string expected = GetParam().expectedLine;
  // Each pass searches from the start, so every MODULE is replaced; the NoMain line has two.
  for (size_t at; (at = expected.find("MODULE")) != std::string::npos;) expected.replace(at, 6, module);
  EXPECT_EQ(run.exitCode, 1);
  // The leading newline makes the expected text begin a line of the report.
  EXPECT_NE(run.out.find("\n" + expected), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("FAILED: "), std::string::npos) << run.out;
}

// The generator names each case after its module, e.g.
// Modules/BrokenModuleValidation.FailsWithALineSayingWhy/Nan.
INSTANTIATE_TEST_SUITE_P(Modules, BrokenModuleValidation, testing::ValuesIn(brokenModules),
                         [](const testing::TestParamInfo<BrokenModule>& info) { return std::string(info.param.name); });

}  // namespace
