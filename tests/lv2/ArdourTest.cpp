// The plug-in in Ardour, without its GUI: a session on the dummy backend made by ardour7-lua, a
// stereo track with the plug-in and a preset, the test input played through it and exported. What
// Ardour shows of the plug-in must be the bundle's; its export must be our own host's render with
// the calls Ardour makes (its cycles, the bypass switched at a cycle's start), bit for bit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

#include "PluginHost.h"
#include "support/Renders.h"
#include "core/FactoryPrograms.h"
#include "core/Identity.h"
#include "lv2/PortTable.h"
#include "lv2/PortValues.h"
#include "support/ToolRun.h"

namespace {

constexpr const char* ardourLua = "/usr/bin/ardour7-lua";
const std::string bundleFolder = DRAVENHOL_LV2_BUNDLE;
const std::string ardourFiles = DRAVENHOL_ARDOUR_FILES;
constexpr int64_t inputFrames = 16384;
// Off to start with, so the plug-in starts here from silence, within a cycle of Ardour's.
constexpr int64_t enableAt = 3000;

std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> parts;
  std::stringstream stream(line);
  for (std::string part; std::getline(stream, part, '|');) parts.push_back(part);
  return parts;
}

// The lines of `text` that start with `kind|`, split at the bars.
std::vector<std::vector<std::string>> linesOf(const std::string& text, const std::string& kind) {
  std::vector<std::vector<std::string>> lines;
  std::stringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    if (line.rfind(kind + "|", 0) == 0) lines.push_back(fields(line));
  }
  return lines;
}

// Ardour's warnings and errors that name the plug-in, LV2 or a plug-in problem.
std::vector<std::string> complaintsAboutThePlugin(const std::string& log) {
  std::vector<std::string> complaints;
  std::stringstream stream(log);
  for (std::string line; std::getline(stream, line);) {
    bool complaint = line.find("[WARNING]") != std::string::npos || line.find("[ERROR]") != std::string::npos;
    bool aboutPlugin = line.find(productName) != std::string::npos || line.find(pluginUri) != std::string::npos ||
                       line.find("LV2") != std::string::npos || line.find("lugin") != std::string::npos;
    if (complaint && aboutPlugin) complaints.push_back(line);
  }
  return complaints;
}

// One run of the session script, in a home folder of its own that holds the test input source and
// the export settings where Ardour looks for them.
struct ArdourRun {
  ToolRun run;
  int32_t attempts = 0;
  std::vector<std::string> exportedFiles;
  StereoSound exported;

  // The script printed its last line: everything before, the export included, is done.
  bool closed() const { return !linesOf(run.out, "closed").empty(); }
  // Ended by a signal, as ardour7-lua 7.3 now and then is, with or without this plug-in in the
  // session (glibc reports a double or an invalid free at teardown).
  bool crashed() const { return run.exitCode > 128; }
};

constexpr int32_t ardourAttempts = 3;

ArdourRun exportOnce(const StereoSound& input, const std::string& preset);

ArdourRun exportThroughArdour(const StereoSound& input, const std::string& preset) {
  ArdourRun result;
  do {
    result = exportOnce(input, preset);
    result.attempts++;
  } while (result.crashed() && !result.closed() && result.attempts < ardourAttempts);
  return result;
}

ArdourRun exportOnce(const StereoSound& input, const std::string& preset) {
  ScratchFolder home;
  ScratchFolder exportFolder;
  std::string config = home.path(".config/ardour7");
  runProgram("mkdir", {"-p", config + "/scripts", config + "/export"});
  writeFileContents(config + "/scripts/dravenhol_test_input.lua", fileContents(ardourFiles + "/TestInput.lua"));
  for (const char* name : {"Float32.format", "Float32.preset"}) {
    writeFileContents(config + "/export/" + name, fileContents(ardourFiles + "/" + name));
  }
  writeStereo(home.path("in.wav"), input);
  std::vector<std::string> arguments{
      "HOME=" + home.root(), "LV2_PATH=" + bundleFolder.substr(0, bundleFolder.rfind('/')),
      "DRAVENHOL_URI=" + std::string(pluginUri), "DRAVENHOL_SESSION=" + home.path("session"),
      "DRAVENHOL_INPUT=" + home.path("in.wav"), "DRAVENHOL_EXPORT=" + exportFolder.root(),
      "DRAVENHOL_PRESET=" + preset, "DRAVENHOL_ENABLE_AT=" + std::to_string(enableAt)};
  arguments.insert(arguments.end(), {ardourLua, ardourFiles + "/ExportThroughPlugin.lua"});
  ArdourRun result;
  result.run = runProgram("env", arguments);
  result.exportedFiles = exportFolder.names();
  if (result.exportedFiles.size() == 1) result.exported = readStereo(exportFolder.path(result.exportedFiles[0]));
  return result;
}

// One session for the tests of a program: Ardour takes seconds to start.
class Ardour : public ::testing::Test {
 protected:
  static constexpr int32_t program = 6;

  static void SetUpTestSuite() {
    if (!runnable()) return;
    input = new StereoSound(testInput(inputFrames));
    result = new ArdourRun(exportThroughArdour(*input, factoryPrograms[program].name));
  }
  static void TearDownTestSuite() {
    delete result;
    delete input;
  }
  static bool runnable() { return access(ardourLua, X_OK) == 0; }

  // A crash after the session closed is Ardour's own teardown, not ours to fail on.
  void SetUp() override {
    if (result == nullptr) GTEST_SKIP() << "no " << ardourLua << " (scripts/setup installs ardour)";
    ASSERT_TRUE(result->closed() && (result->run.exitCode == 0 || result->crashed()))
        << "exit " << result->run.exitCode << " after " << result->attempts << " attempts\n"
        << result->run.out << result->run.err;
  }

  static StereoSound* input;
  static ArdourRun* result;
};

StereoSound* Ardour::input = nullptr;
ArdourRun* Ardour::result = nullptr;

// Each test runs Ardour once (a few seconds), so what it shows and what it logs share one.
TEST_F(Ardour, ShowsTheMakerTheControlsWithTheirRangesAndThePresetsWithoutAComplaint) {
  const std::string& out = result->run.out;
  std::vector<std::string> complaints = complaintsAboutThePlugin(out + result->run.err);
  EXPECT_TRUE(complaints.empty()) << complaints.front();
  std::vector<std::vector<std::string>> maker = linesOf(out, "maker");
  ASSERT_EQ(maker.size(), 1u) << out;
  EXPECT_EQ(maker[0][1], vendorName);
  std::vector<std::vector<std::string>> controls = linesOf(out, "control");
  size_t seen = 0;
  for (uint32_t port = 0; port < PortCount; ++port) {
    const PortInfo& info = portTable[port];
    if (!isControl(info.kind)) continue;
    SCOPED_TRACE(info.symbol);
    ASSERT_LT(seen, controls.size()) << out;
    const std::vector<std::string>& control = controls[seen++];
    ASSERT_EQ(control.size(), 9u);
    TypedRange range = portRange(static_cast<PortIndex>(port));
    EXPECT_EQ(std::stoul(control[1]), port);
    EXPECT_EQ(control[2], info.name);
    EXPECT_EQ(std::stof(control[3]), range.minimum);
    EXPECT_EQ(std::stof(control[4]), range.maximum);
    EXPECT_EQ(std::stof(control[5]), defaultPortValue(static_cast<PortIndex>(port)));
    bool toggle = info.kind == PortKind::Enable || (setsParameter(info) && info.control == ControlKind::Toggle);
    EXPECT_EQ(control[6], toggle ? "true" : "false");
    EXPECT_EQ(control[7], setsParameter(info) && info.control == ControlKind::Rate ? "true" : "false");
    EXPECT_EQ(control[8], setsParameter(info) && info.control == ControlKind::Note ? "true" : "false");
  }
  EXPECT_EQ(seen, controls.size());
  std::vector<std::vector<std::string>> presets = linesOf(out, "preset");
  ASSERT_EQ(presets.size(), static_cast<size_t>(factoryProgramCount)) << out;
  for (int32_t index = 0; index < factoryProgramCount; ++index) {
    std::vector<std::string> wanted{"preset", factoryPrograms[index].name,
                                    std::string(pluginUri) + ":preset:" + std::to_string(index + 1)};
    EXPECT_NE(std::find(presets.begin(), presets.end(), wanted), presets.end()) << factoryPrograms[index].name;
  }
}

// Ardour runs the plug-in in cycles of its block size from the export's start and switches the
// bypass at the start of the cycle after the automation's point. Our host making those calls gives
// the export's samples exactly: the track's fader, panner, master bus and the float export add nothing.
TEST_F(Ardour, ExportSoundsAsOurHostMakingTheSameCalls) {
  std::vector<std::vector<std::string>> block = linesOf(result->run.out, "block");
  ASSERT_EQ(block.size(), 1u);
  int64_t cycle = std::stol(block[0][1]);
  ASSERT_EQ(result->exportedFiles.size(), 1u);
  int64_t switchedAt = (enableAt / cycle + 1) * cycle;
  PluginWorld world;
  PluginInstance instance(world, testSampleRate);
  instance.setProgram(program);
  StereoSound expected = renderThrough(instance, *input, static_cast<uint32_t>(cycle), [&](int64_t frame, TimeSequence&) {
    instance.set("enabled", frame >= switchedAt ? 1.0f : 0.0f);
  }, world.urids());
  EXPECT_TRUE(sameSamples(result->exported, expected));
}

}  // namespace
