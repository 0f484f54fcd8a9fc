// The bundle in hosts nobody here wrote: lilv's tools, LV2's own schemas, lv2file and jalv.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <glob.h>
#include <thread>
#include <utility>

#include "support/DummyJackServer.h"
#include "support/Renders.h"
#include "core/FactoryPrograms.h"
#include "core/NoteTable.h"
#include "core/Identity.h"
#include "lv2/PortTable.h"
#include "lv2/PortValues.h"
#include "support/ToolRun.h"

namespace {

constexpr int64_t inputFrames = 8192;
const std::string bundleFolder = DRAVENHOL_LV2_BUNDLE;

std::string fixed(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
  return text;
}

// Enough digits that the host reads back the same float.
std::string exact(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

std::vector<std::string> filesMatching(const std::string& pattern) {
  glob_t found{};
  std::vector<std::string> paths;
  if (glob(pattern.c_str(), 0, nullptr, &found) == 0) paths.assign(found.gl_pathv, found.gl_pathv + found.gl_pathc);
  globfree(&found);
  return paths;
}

class ExternalHosts : public ::testing::Test {
 protected:
  // Hosts find the bundle, and nothing else, on the LV2 path.
  static void SetUpTestSuite() {
    setenv("LV2_PATH", bundleFolder.substr(0, bundleFolder.rfind('/')).c_str(), 1);
#ifdef DRAVENHOL_ASAN_RUNTIME
    // The packaged hosts are built without AddressSanitizer: to load its build of the binary they
    // need its runtime first, and their own leaks are not ours to act on. This program itself keeps
    // leak detection, and our own lilv host covers the plug-in's code with it.
    setenv("LD_PRELOAD", DRAVENHOL_ASAN_RUNTIME, 1);
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
#endif
  }

  StereoSound input = testInput(inputFrames);
};

TEST_F(ExternalHosts, Lv2lsListsThePlugin) {
  ToolRun run = runProgram("lv2ls", {});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, std::string(pluginUri) + "\n");
  EXPECT_EQ(run.err, "");
}

// The text of lv2info's block for one port.
std::string portBlock(const std::string& info, uint32_t index) {
  std::string start = "\tPort " + std::to_string(index) + ":\n";
  size_t from = info.find(start);
  if (from == std::string::npos) return "";
  size_t to = info.find("\tPort " + std::to_string(index + 1) + ":\n", from);
  return info.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// lv2info exits 0 even on errors, so its error stream is what tells. (It shows neither versions nor
// comments; our lilv host reads those.)
TEST_F(ExternalHosts, Lv2infoShowsTheAuthorPortsGroupsRangesScalePointsAndPresets) {
  ToolRun run = runProgram("lv2info", {pluginUri});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(contains(run.out, "\tAuthor:            " + std::string(vendorName) + "\n")) << run.out;
  for (uint32_t index = 0; index < PortCount; ++index) {
    const PortInfo& port = portTable[index];
    SCOPED_TRACE(port.symbol);
    std::string block = portBlock(run.out, index);
    EXPECT_NE(block.find("Symbol:      " + std::string(port.symbol) + "\n"), std::string::npos) << block;
    EXPECT_NE(block.find("Name:        " + std::string(port.name) + "\n"), std::string::npos) << block;
    if (!isControl(port.kind)) continue;
    EXPECT_EQ(contains(block, "#logarithmic"), setsParameter(port) && port.control == ControlKind::Rate) << block;
    TypedRange range = portRange(static_cast<PortIndex>(index));
    EXPECT_NE(block.find("Minimum:     " + fixed(range.minimum) + "\n"), std::string::npos) << block;
    EXPECT_NE(block.find("Maximum:     " + fixed(range.maximum) + "\n"), std::string::npos) << block;
    EXPECT_NE(block.find("Default:     " + fixed(defaultPortValue(static_cast<PortIndex>(index))) + "\n"), std::string::npos)
        << block;
  }
  for (const StereoGroup& group : stereoGroups) {
    for (auto [port, channel] : {std::pair{group.left, "left"}, std::pair{group.right, "right"}}) {
      std::string block = portBlock(run.out, port);
      EXPECT_TRUE(contains(block, "Group:       " + std::string(pluginUri) + ":" + group.symbol + "\n")) << block;
      EXPECT_TRUE(contains(block, "Designation: http://lv2plug.in/ns/ext/port-groups#" + std::string(channel) + "\n")) << block;
    }
  }
  std::string enabled = portBlock(run.out, PortEnabled);
  EXPECT_TRUE(contains(enabled, "Designation: http://lv2plug.in/ns/lv2core#enabled\n")) << enabled;
  EXPECT_TRUE(contains(enabled, "#toggled\n")) << enabled;
  std::string notes = portBlock(run.out, PortNote);
  for (int32_t note = 0; note < noteCount; ++note) {
    EXPECT_NE(notes.find("\t" + std::to_string(note) + " = \"" + noteTable[note].name + "\""), std::string::npos) << notes;
  }
  size_t presets = run.out.find("Presets:");
  std::string presetList = run.out.substr(presets, run.out.find("\tPort 0:") - presets);
  for (const FactoryProgram& program : factoryPrograms) {
    EXPECT_NE(presetList.find(" " + std::string(program.name) + "\n"), std::string::npos) << presetList;
  }
}

// LV2's own standard bundles (Debian's lv2-dev), by name: other plug-ins installed beside
// them are not ours to validate, and some of them do not pass.
constexpr const char* standardBundles[] = {
    "atom",  "buf-size",   "core",    "data-access", "dynmanifest", "event", "instance-access", "log", "midi",
    "morph", "options",    "parameters", "patch",    "port-groups", "port-props", "presets", "resize-port",
    "schemas", "state",    "time",    "ui",          "units",       "uri-map", "urid",  "worker"};

TEST_F(ExternalHosts, SordValidatePassesTheBundleAgainstLv2sOwnBundles) {
  std::vector<std::string> files;
  for (const char* bundle : standardBundles) {
    std::vector<std::string> found = filesMatching("/usr/lib/lv2/" + std::string(bundle) + ".lv2/*.ttl");
    ASSERT_FALSE(found.empty()) << "no " << bundle << ".lv2 in /usr/lib/lv2 (Debian's lv2-dev)";
    files.insert(files.end(), found.begin(), found.end());
  }
  for (const char* name : {"manifest.ttl", "dravenhol.ttl", "presets.ttl"}) files.push_back(bundleFolder + "/" + name);
  ToolRun run = runProgram("sord_validate", files);
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE((run.out + run.err).find("Found 0 errors"), std::string::npos) << run.out << run.err;
}

struct ControlCase {
  const char* what;
  std::vector<std::string> lv2apply;
  std::vector<std::string> qpxhost;
};

// lv2apply runs one frame per call: the same as qpxhost's one-frame blocks with the same values.
// qpxhost's typed percentages go through the float 0.01 in double precision, which gives another
// float than value/100 for some whole numbers (80 among them), so those go in as raw values.
TEST_F(ExternalHosts, Lv2applyControlsSoundAsQpxhostsValues) {
  float slowRate = speedForHertz(0.5f);
  const ControlCase cases[] = {
      {"defaults", {}, {}},
      {"percentages", {"-c", "feedback", "35", "-c", "sharpness", "62", "-c", "tone", "12", "-c", "mix", "50"},
       {"--set", "Feedback=35", "--set", "Sharpness=62", "--set", "Tone=12", "--set", "Mix Level=50"}},
      {"a percentage the typed path rounds otherwise", {"-c", "output", "80"}, {"--set-raw", "Output Level=0.8"}},
      {"switches off", {"-c", "sync", "0", "-c", "lfo", "0", "-c", "stereo", "0"},
       {"--set", "Sync=0", "--set", "Enable Speed=0", "--set", "Mono/Stereo=0"}},
      {"a rate", {"-c", "rate", "0.5"}, {"--set-raw", "Speed=" + exact(slowRate)}},
      {"a note without a tempo", {"-c", "note", "9"}, {}},
  };
  for (const ControlCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    writeStereo(folder.path("in.wav"), input);
    std::vector<std::string> arguments{"-i", folder.path("in.wav"), "-o", folder.path("out.wav")};
    arguments.insert(arguments.end(), c.lv2apply.begin(), c.lv2apply.end());
    arguments.push_back(pluginUri);
    ToolRun run = runProgram("lv2apply", arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> options{"--block", "1"};
    options.insert(options.end(), c.qpxhost.begin(), c.qpxhost.end());
    EXPECT_TRUE(sameSamples(readStereo(folder.path("out.wav")), qpxhostRender(input, options)));
  }
}

// Off from the start, the plug-in passes the input through untouched, without a fade in.
TEST_F(ExternalHosts, Lv2applyWithTheBypassOffPassesTheInput) {
  ScratchFolder folder;
  writeStereo(folder.path("in.wav"), input);
  ToolRun run = runProgram("lv2apply", {"-i", folder.path("in.wav"), "-o", folder.path("out.wav"), "-c", "enabled", "0", pluginUri});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(sameSamples(readStereo(folder.path("out.wav")), input));
}

// lv2file writes the input's sample format, here 32-bit float, so the samples compare exactly.
TEST_F(ExternalHosts, Lv2filePresetsSoundAsQpxhostsPrograms) {
  for (int32_t program = 0; program < factoryProgramCount; ++program) {
    SCOPED_TRACE(factoryPrograms[program].name);
    ScratchFolder folder;
    writeStereo(folder.path("in.wav"), input);
    ToolRun run = runProgram("lv2file", {"-i", folder.path("in.wav"), "-o", folder.path("out.wav"), "-P",
                                         factoryPrograms[program].name, "-b", "512", "--ignore-clipping", pluginUri});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(sameSamples(readStereo(folder.path("out.wav")),
                            qpxhostRender(input, {"--program", std::to_string(program), "--block", "512"})));
  }
}

// ecasound takes the control values after the URI, in the ports' order, and gives every control a
// command line leaves out 0, not its default: the released ten values leave the bypass off and pass
// the input through; all eleven give qpxhost's samples in ecasound's blocks of 1024 frames (the test
// input peaks above full scale, where ecasound clips).
TEST_F(ExternalHosts, EcasoundNeedsEveryControlValue) {
  std::string values;
  for (uint32_t port = 0; port < PortCount; ++port) {
    if (isControl(portTable[port].kind)) values += "," + exact(defaultPortValue(static_cast<PortIndex>(port)));
  }
  std::string released = values.substr(0, values.rfind(','));
  const std::pair<const char*, std::string> cases[] = {{"the ten released values", released}, {"all eleven", values}};
  for (const auto& [what, given] : cases) {
    SCOPED_TRACE(what);
    ScratchFolder folder;
    writeStereo(folder.path("in.wav"), input);
    ToolRun run = runProgram("ecasound", {"-q", "-f:f32,2," + std::to_string(static_cast<int>(testSampleRate)), "-i",
                                          folder.path("in.wav"), "-o", folder.path("out.wav"),
                                          std::string("-elv2:") + pluginUri + given});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    StereoSound expected = given == released ? input : qpxhostRender(input, {"--block", "1024"});
    // ecasound clips what it writes at full scale, float files too.
    for (std::vector<float>* channel : {&expected.left, &expected.right}) {
      for (float& sample : *channel) sample = std::clamp(sample, -1.0f, 1.0f);
    }
    EXPECT_TRUE(sameSamples(readStereo(folder.path("out.wav")), expected));
  }
}

// jalv, the reference host, on a dummy JACK server: it loads the plug-in, lists the presets, loads
// one and takes a control change. Commands go in on its standard input.
TEST_F(ExternalHosts, JalvLoadsAPresetAndTakesAControlChange) {
  if (access("/usr/bin/jackd", X_OK) != 0) GTEST_SKIP() << "no jackd";
  DummyJackServer server("jalv-console");
  std::string commands = "presets\\npreset " + std::string(pluginUri) + ":preset:7\\ncontrols\\nfeedback = 40\\ncontrols\\n";
  ToolRun run{};
  // The server takes a moment to start; jalv fails until it has.
  for (int attempt = 0; attempt < 20; ++attempt) {
    run = runProgram("sh", {"-c", "printf '" + commands + "' | jalv -n dravenhol-test " + pluginUri});
    if (run.exitCode == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  if (run.exitCode != 0) GTEST_SKIP() << "jalv could not reach a dummy JACK server: " << run.err;
  for (int32_t program = 0; program < factoryProgramCount; ++program) {
    std::string listed = std::string(pluginUri) + ":preset:" + std::to_string(program + 1) + " (" +
                         factoryPrograms[program].name + ")\n";
    EXPECT_NE(run.out.find(listed), std::string::npos) << listed << run.out;
  }
  // Ringmodulation's values after the preset, then the changed Feedback with the preset's other values.
  size_t loaded = run.out.find("sharpness = 19.000000\n");
  EXPECT_NE(loaded, std::string::npos) << run.out;
  size_t changed = run.out.find("feedback = 40.000000\nsharpness = 19.000000\n", loaded);
  EXPECT_NE(changed, std::string::npos) << run.out;
}

}  // namespace
