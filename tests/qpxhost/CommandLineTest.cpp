#include <gtest/gtest.h>

#include "SoundFiles.h"
#include "ToolRun.h"

namespace {

const std::string probeModule = modulePath("QpxhostProbeModule.so");

TEST(CommandLine, HelpPrintsTheUsageForTheToolAndForEachCommand) {
  const std::vector<std::vector<std::string>> requests = {
      {"--help"}, {"-h"}, {"help"}, {"render", "--help"}, {"render", "in.wav", "-h"}, {"validate", "--help"},
      {"info", "--help"}, {"--module", "none.so", "--help"}};
  for (const auto& request : requests) {
    ToolRun run = runQpxhost(request);
    EXPECT_EQ(run.exitCode, 0) << request.front();
    EXPECT_EQ(run.out.rfind("usage: qpxhost", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("--format EXT"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
  }
}

TEST(CommandLine, VersionNamesTheToolAndTheModule) {
  ToolRun run = runQpxhost({"--module", probeModule, "--version"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "qpxhost 1.0.0\nmodule " + probeModule + ": effect Drv3 version 1, vendor \"Quennbrik\" version 0\n");

  ToolRun missing = runQpxhost({"--module", "/nowhere/none.so", "--version"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.out, "qpxhost 1.0.0\n");
  EXPECT_NE(missing.err.find("cannot load module /nowhere/none.so"), std::string::npos) << missing.err;
}

// A bare file name is a module in the current folder, as a user in that folder means it.
TEST(CommandLine, ModuleByBareNameIsFoundInTheCurrentFolder) {
  std::string folder = probeModule.substr(0, probeModule.find_last_of('/'));
  ToolRun run = runQpxhost({"--module", "QpxhostProbeModule.so", "info"}, folder);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("module:     QpxhostProbeModule.so"), std::string::npos) << run.out;
}

struct TypedCase {
  const char* setting;
  const char* warning;  // empty: none
};

// The module reads typed text its own way; the user hears of it when it did not read as written.
TEST(CommandLine, SetWarnsWhenTheModuleReadsATextOtherwiseThanWritten) {
  const TypedCase cases[] = {
      {"Sync=On", "--set Sync=On reads as \"Off\" (host value 0)"},
      {"Mono/Stereo=Stereo", "--set Mono/Stereo=Stereo reads as \"Mono\" (host value 0)"},
      {"Feedback=150", "--set Feedback=150 reads as \"100\" (host value 1)"},
      {"Feedback=50,5", "--set Feedback=50,5 reads as \"50\" (host value 0.5)"},
      {"Feedback=40", ""},
      {"Feedback=41", ""},  // 0.41 reads out as 40: read-outs truncate
      {"Feedback= 25 %", ""},
      {"Sync=off", ""},
      {"Sync=1", ""},
  };
  ScratchFolder folder;
  writeSound(folder.path("in.wav"), makeSound(2, 8000, 100, [](int64_t, int) { return 0.0f; }));
  for (const TypedCase& c : cases) {
    ToolRun run = runQpxhost(
        {"--module", probeModule, "render", folder.path("in.wav"), folder.path("out.wav"), "--set", c.setting});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::string expected = *c.warning ? std::string("qpxhost: warning: ") + c.warning + "\n" : "";
    EXPECT_EQ(run.err, expected) << c.setting;
  }
}

}  // namespace
