#include <gtest/gtest.h>

#include "ToolRun.h"

namespace {

TEST(Validate, PassesOnTheRealModule) {
  ToolRun run = runQpxhost({"validate", "--seed", "4"});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.out.find("FAIL"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("0 failed"), std::string::npos) << run.out;
}

struct BrokenModule {
  const char* file;
  const char* expectedLine;
};

const BrokenModule brokenModules[] = {
    {"QpxhostNanModule.so", "FAIL  noise and silence at 22050 Hz, blocks of 1 to 4096 frames and beyond the announced "
                            "size: output 0 frame 0 is nan at input frame 0"},
    {"QpxhostNanModule.so", "FAIL  automation every 32 frames stays finite: output 0 frame 0 is nan in sub-block 0"},
    {"QpxhostNullMainModule.so", "FAIL  load, open and close cold: module MODULE: main returned no effect"},
    {"QpxhostNoMainModule.so", "FAIL  load, open and close cold: cannot load module MODULE: MODULE has no exported main"},
};

TEST(Validate, FailsOnBrokenModulesWithALineSayingWhy) {
  for (const BrokenModule& broken : brokenModules) {
    std::string module = modulePath(broken.file);
    ToolRun run = runQpxhost({"--module", module, "validate"});
    std::string expected = broken.expectedLine;
    for (size_t at; (at = expected.find("MODULE")) != std::string::npos;) expected.replace(at, 6, module);
    EXPECT_EQ(run.exitCode, 1) << broken.file;
    EXPECT_NE(run.out.find(expected), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("FAILED: "), std::string::npos) << run.out;
  }
}

}  // namespace
