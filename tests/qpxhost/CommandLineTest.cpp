#include <gtest/gtest.h>

#include <cstdio>

#include "support/SoundFiles.h"
#include "support/ToolRun.h"
#include "core/Version.h"

namespace {

const std::string probeModule = modulePath("QpxhostProbeModule.so");

struct HelpCase {
  std::vector<std::string> request;
  const char* firstLine;
  const char* mentions;  // a line only this help holds
};

// Help asked for anywhere on the line is the help of the command named, else the general one.
TEST(CommandLine, HelpPrintsTheHelpOfTheCommandNamed) {
  const char* general = "usage: qpxhost [--module PATH] COMMAND [options]\n";
  const char* render = "usage: qpxhost [--module PATH] render IN OUT [options]\n";
  const HelpCase cases[] = {
      {{"--help"}, general, "qpxhost COMMAND --help lists that command's options."},
      {{"-h"}, general, "  render IN OUT "},
      {{"help"}, general, "  snapshot OUT.png "},
      {{"--module", "none.so", "--help"}, general, "  --version "},
      {{"--program", "render", "--help"}, general, "  validate "},
      {{"render", "--help"}, render, "  --format EXT "},
      {{"render", "in.wav", "-h"}, render, "  --lenient "},
      {{"help", "render"}, render, "  --automate NAME=A:B "},
      {{"validate", "--help"}, "usage: qpxhost [--module PATH] validate [--seed N] [--editor-fuzz N]\n", "  --editor-fuzz N "},
      {{"info", "--help"}, "usage: qpxhost [--module PATH] info\n", "programs and parameters"},
      {{"snapshot", "-h"}, "usage: qpxhost [--module PATH] snapshot OUT.png [options]\n", "  --click X,Y "},
  };
  for (const HelpCase& c : cases) {
    ToolRun run = runQpxhost(c.request);
    std::string request = testing::PrintToString(c.request);
    EXPECT_EQ(run.exitCode, 0) << request;
    EXPECT_EQ(run.out.rfind(c.firstLine, 0), 0u) << request << "\n" << run.out;
    EXPECT_NE(run.out.find(c.mentions), std::string::npos) << request << "\n" << run.out;
    EXPECT_EQ(run.err, "") << request;
  }
  EXPECT_EQ(runQpxhost({"render", "--help"}).out.find("--editor-fuzz"), std::string::npos);
}

// Both name the one version number: qpxhost's own, and the module's as its vendor version.
TEST(CommandLine, VersionNamesTheToolAndTheModule) {
  const std::string version = versionText;
  ToolRun run = runQpxhost({"--module", probeModule, "--version"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "qpxhost " + version + "\nmodule " + probeModule + ": Quennbrik " + version + " (effect Drv3)\n");

  ToolRun info = runQpxhost({"--module", probeModule, "info"});
  EXPECT_NE(info.out.find("\nversion:    " + version + " (vendor version "), std::string::npos) << info.out;

  ToolRun missing = runQpxhost({"--module", "/nowhere/none.so", "--version"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.out, "qpxhost " + version + "\n");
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
  std::vector<std::string> setting;  // --set and its value, --lenient or not
  int exitCode;
  const char* err;  // after "qpxhost: "; empty: nothing
};

// The module reads typed text its own way. A render with a value the user did not mean fails with
// the module's reading, unless --lenient takes it with a warning.
TEST(CommandLine, SetFailsWhenTheModuleReadsATextOtherwiseThanWritten) {
  const char* advice = "; write the value as the module shows it, or add --lenient";
  const TypedCase cases[] = {
      {{"--set", "Sync=On"}, 1, "--set Sync=On reads as \"Off\" (host value 0)"},
      {{"--set", "Mono/Stereo=Stereo"}, 1, "--set Mono/Stereo=Stereo reads as \"Mono\" (host value 0)"},
      {{"--set", "Feedback=150"}, 1, "--set Feedback=150 reads as \"100\" (host value 1)"},
      {{"--set", "Feedback=50,5"}, 1, "--set Feedback=50,5 reads as \"50\" (host value 0.5)"},
      {{"--set", "Feedback=abc"}, 1, "--set Feedback=abc reads as \"0\" (host value 0)"},
      {{"--set", "Sync=On", "--lenient"}, 0, "warning: --set Sync=On reads as \"Off\" (host value 0)"},
      {{"--set", "Feedback=40"}, 0, ""},
      {{"--set", "Feedback=41"}, 0, ""},  // 0.41 reads out as 40: read-outs truncate
      {{"--set", "Feedback= 25 %"}, 0, ""},
      {{"--set", "Sync=off"}, 0, ""},
      {{"--set", "Sync=1"}, 0, ""},
  };
  ScratchFolder folder;
  writeSound(folder.path("in.wav"), makeSound(2, 8000, 100, [](int64_t, int) { return 0.0f; }));
  for (const TypedCase& c : cases) {
    std::vector<std::string> arguments = {"--module", probeModule, "render", folder.path("in.wav"), folder.path("out.wav")};
    arguments.insert(arguments.end(), c.setting.begin(), c.setting.end());
    ToolRun run = runQpxhost(arguments);
    std::string setting = testing::PrintToString(c.setting);
    EXPECT_EQ(run.exitCode, c.exitCode) << setting;
    std::string expected = *c.err ? std::string("qpxhost: ") + c.err + (c.exitCode ? advice : "") + "\n" : "";
    EXPECT_EQ(run.err, expected) << setting;
    EXPECT_EQ(fileExists(folder.path("out.wav")), c.exitCode == 0) << setting;
    std::remove(folder.path("out.wav").c_str());
  }
}

TEST(CommandLine, SnapshotFailsOnATextTheModuleReadsOtherwise) {
  ScratchFolder folder;
  ToolRun run = runQpxhost({"snapshot", folder.path("panel.png"), "--set", "Sync=On"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("--set Sync=On reads as \"Off\""), std::string::npos) << run.err;
  EXPECT_FALSE(fileExists(folder.path("panel.png")));
}

}  // namespace
