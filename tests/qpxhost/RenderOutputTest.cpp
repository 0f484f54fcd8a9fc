#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "support/SoundFiles.h"
#include "support/ToolRun.h"

namespace {

namespace fs = std::filesystem;

const std::string probeModule = modulePath("QpxhostProbeModule.so");
// A program of the probe with Sync off: each output is its input.
const std::string passThroughProgram = "Ringmodulation";

constexpr int pcm16Wav = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int floatWav = SF_FORMAT_WAV | SF_FORMAT_FLOAT;

float wobble(int64_t frame, int channel) { return 0.5f * std::sin(0.01f * static_cast<float>(frame) + channel); }

// The names in the folder that a render's temporary file would have: OUT's name after a dot.
std::vector<std::string> temporaryNames(const ScratchFolder& folder) {
  std::vector<std::string> found;
  for (const std::string& name : folder.names()) {
    if (name.front() == '.') found.push_back(name);
  }
  return found;
}

// A full-scale square wave through a ringing program peaks far above full scale: rendered as
// floats it shows what the 16-bit render had to clip.
TEST(RenderClipping, HotOutputInto16BitClipsAtFullScaleWithItsSignAndIsCounted) {
  ScratchFolder folder;
  writeSound(folder.path("in.wav"),
             makeSound(2, 44100, 22050, [](int64_t i, int) { return (i / 100) % 2 ? 0.99f : -0.99f; }, pcm16Wav));
  auto render = [&](const std::string& output, std::vector<std::string> options) {
    std::vector<std::string> arguments = {"render", folder.path("in.wav"), folder.path(output), "--program",
                                          "Strong Metal And LFO"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return runQpxhost(arguments);
  };
  ToolRun floatRun = render("hot.wav", {"--float"});
  ASSERT_EQ(floatRun.exitCode, 0) << floatRun.err;
  EXPECT_EQ(floatRun.err, "");
  ToolRun clippedRun = render("clipped.wav", {});
  ASSERT_EQ(clippedRun.exitCode, 0) << clippedRun.err;

  Sound hot = readSound(folder.path("hot.wav"));
  Sound clipped = readSound(folder.path("clipped.wav"));
  ASSERT_EQ(clipped.format, pcm16Wav);
  ASSERT_EQ(clipped.samples.size(), hot.samples.size());
  int64_t beyond = 0;
  for (size_t i = 0; i < hot.samples.size(); ++i) {
    float expected = std::fmax(-1.0f, std::fmin(1.0f, hot.samples[i]));
    beyond += std::fabs(hot.samples[i]) > 1.0f;
    ASSERT_NEAR(clipped.samples[i], expected, 2.0 / 32768) << "sample " << i << ", rendered as " << hot.samples[i];
  }
  ASSERT_GT(beyond, 1000);
  std::string report = "qpxhost: warning: clipped " + std::to_string(beyond) + " samples beyond full scale; peak ";
  EXPECT_EQ(clippedRun.err.rfind(report, 0), 0u) << clippedRun.err;
  EXPECT_NE(clippedRun.out.find("WAV (Microsoft), Signed 16 bit PCM, 2 channels"), std::string::npos) << clippedRun.out;
  EXPECT_NE(clippedRun.out.find(" dBFS)"), std::string::npos) << clippedRun.out;
}

struct FormatCase {
  const char* output;
  std::vector<std::string> options;
  int inputFormat;
  int expectedFormat;
};

void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.output; }

class OutputFormat : public testing::TestWithParam<FormatCase> {};

// OUT's extension names the container; the samples keep the input's type where it fits.
TEST_P(OutputFormat, FollowsTheExtensionUnlessAnOptionNamesIt) {
  const FormatCase& c = GetParam();
  ScratchFolder folder;
  writeSound(folder.path("in.wav"), makeSound(2, 48000, 4800, wobble, c.inputFormat));
  std::vector<std::string> arguments = {"--module", probeModule, "render", folder.path("in.wav"), folder.path(c.output),
                                        "--program", passThroughProgram};
  arguments.insert(arguments.end(), c.options.begin(), c.options.end());
  ToolRun run = runQpxhost(arguments);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Sound output = readSound(folder.path(c.output));
  EXPECT_EQ(output.format, c.expectedFormat) << std::hex << output.format;
  EXPECT_EQ(output.frames(), 4800);
}

INSTANTIATE_TEST_SUITE_P(
    Extensions, OutputFormat,
    testing::Values(FormatCase{"out.flac", {}, pcm16Wav, SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
                    FormatCase{"out.flac", {}, floatWav, SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
                    FormatCase{"OUT.AIFF", {}, pcm16Wav, SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
                    FormatCase{"out.aif", {"--float"}, pcm16Wav, SF_FORMAT_AIFF | SF_FORMAT_FLOAT},
                    FormatCase{"out.ogg", {}, pcm16Wav, SF_FORMAT_OGG | SF_FORMAT_VORBIS},
                    FormatCase{"out.opus", {}, pcm16Wav, SF_FORMAT_OGG | SF_FORMAT_OPUS},
                    FormatCase{"out.caf", {}, floatWav, SF_FORMAT_CAF | SF_FORMAT_FLOAT},
                    FormatCase{"out.bin", {"--format", "flac"}, pcm16Wav, SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
                    FormatCase{"out.flac", {"--format", "wav"}, floatWav, floatWav},
                    FormatCase{"out.xyz", {"--format", "au"}, floatWav, SF_FORMAT_AU | SF_FORMAT_FLOAT}),
    [](const testing::TestParamInfo<FormatCase>& info) { return "case_" + std::to_string(info.index); });

class RenderTarget : public testing::Test {
 protected:
  void SetUp() override { writeSound(folder.path("in.wav"), makeSound(2, 8000, 800, wobble, pcm16Wav)); }

  ToolRun render(const std::string& output) {
    return runQpxhost({"--module", probeModule, "render", folder.path("in.wav"), output, "--program", passThroughProgram});
  }

  void expectRender(const std::string& path) {
    Sound output = readSound(path);
    EXPECT_EQ(output.format, pcm16Wav);
    EXPECT_EQ(output.frames(), 800);
  }

  ScratchFolder folder;
};

// The whole file as it stands in the pipe's buffer, which holds far more than the small test render.
std::string drain(int descriptor) {
  std::string contents;
  char buffer[4096];
  for (ssize_t count; (count = read(descriptor, buffer, sizeof buffer)) > 0;) {
    contents.append(buffer, static_cast<size_t>(count));
  }
  return contents;
}

// A pipe is written into, never replaced by a regular file under its name. The test holds the
// reading end open, without waiting, so the render can open the pipe and leave its file there.
TEST_F(RenderTarget, PipeIsWrittenInPlace) {
  std::string pipe = folder.path("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ToolRun run = render(pipe);
  std::string received = drain(reader);
  close(reader);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(fs::is_fifo(pipe));
  writeFileContents(folder.path("received.wav"), received);
  expectRender(folder.path("received.wav"));
  EXPECT_EQ(temporaryNames(folder), std::vector<std::string>{});
}

struct StreamCase {
  const char* name;
  std::vector<std::string> arguments;  // after "render"; IN stands for the input file
  bool inputOnStandardInput;
  int expectedFormat;
};

void PrintTo(const StreamCase& c, std::ostream* out) { *out << c.name; }

class RenderStream : public RenderTarget, public testing::WithParamInterface<StreamCase> {};

// Standard output as OUT carries the audio alone, WAV unless --format names another; the report goes
// to standard error. Standard input as IN is read as it comes.
TEST_P(RenderStream, CarriesOnlyTheAudio) {
  const StreamCase& c = GetParam();
  std::vector<std::string> arguments = {"--module", probeModule, "render"};
  for (const std::string& argument : c.arguments) arguments.push_back(argument == "IN" ? folder.path("in.wav") : argument);
  arguments.insert(arguments.end(), {"--program", passThroughProgram});
  // The shell hands the input file to qpxhost as its standard input.
  std::vector<std::string> shell = {"-c", "input=$1; shift; exec \"$@\" < \"$input\"", "sh", folder.path("in.wav"),
                                    modulePath("qpxhost")};
  shell.insert(shell.end(), arguments.begin(), arguments.end());
  ToolRun run = c.inputOnStandardInput ? runProgram("/bin/sh", shell) : runQpxhost(arguments);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  writeFileContents(folder.path("received"), run.out);
  Sound output = readSound(folder.path("received"));
  EXPECT_EQ(output.format, c.expectedFormat) << std::hex << output.format;
  EXPECT_EQ(output.frames(), 800);
  EXPECT_EQ(run.err.rfind("wrote ", 0), 0u) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Streams, RenderStream,
    testing::Values(StreamCase{"dash", {"IN", "-"}, false, pcm16Wav},
                    StreamCase{"dash_as_flac", {"IN", "-", "--format", "flac"}, false, SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
                    StreamCase{"dev_stdout_named_as_wav", {"IN", "/dev/stdout", "--format", "wav"}, false, pcm16Wav},
                    StreamCase{"standard_input_to_standard_output", {"-", "-"}, true, pcm16Wav},
                    StreamCase{"standard_input_as_float", {"-", "-", "--float"}, true, floatWav}),
    [](const testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

struct LinkCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> links;  // link name, what it points to
  const char* target;                                      // relative to the folder
  bool targetExists;
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

class RenderThroughLink : public RenderTarget, public testing::WithParamInterface<LinkCase> {};

// OUT given as a symbolic link writes the file it names, and the link stays.
TEST_P(RenderThroughLink, WritesTheLinkedFileAndKeepsTheLink) {
  const LinkCase& c = GetParam();
  fs::create_directory(folder.path("sub"));
  if (c.targetExists) writeFileContents(folder.path(c.target), "the previous render");
  for (const auto& [link, pointee] : c.links) fs::create_symlink(pointee, folder.path(link));
  ToolRun run = render(folder.path(c.links.front().first));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const auto& link : c.links) EXPECT_TRUE(fs::is_symlink(folder.path(link.first))) << link.first;
  expectRender(folder.path(c.target));
  EXPECT_EQ(temporaryNames(folder), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Links, RenderThroughLink,
    testing::Values(LinkCase{"to_an_existing_file", {{"out.wav", "sub/take.wav"}}, "sub/take.wav", true},
                    LinkCase{"to_a_new_file", {{"out.wav", "sub/new.wav"}}, "sub/new.wav", false},
                    LinkCase{"through_a_chain", {{"out.wav", "sub/hop.wav"}, {"sub/hop.wav", "take.wav"}}, "sub/take.wav",
                             true}),
    [](const testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

TEST_F(RenderTarget, ReplacedFileKeepsItsPermissions) {
  writeFileContents(folder.path("out.wav"), "the previous render");
  fs::permissions(folder.path("out.wav"), fs::perms::owner_read | fs::perms::owner_write);
  ToolRun run = render(folder.path("out.wav"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  expectRender(folder.path("out.wav"));
  EXPECT_EQ(fs::status(folder.path("out.wav")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

class InterruptedRender : public RenderTarget, public testing::WithParamInterface<int> {};

// A render stopped by a signal leaves OUT as it was and no temporary file. The input comes through
// a pipe that the test holds open after the first part of a file, so the render is still waiting
// for audio when the signal arrives.
TEST_P(InterruptedRender, LeavesNoTemporaryFileBehind) {
  std::string pipe = folder.path("in.pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  writeSound(folder.path("long.wav"), makeSound(2, 8000, 80000, wobble, pcm16Wav));
  std::string start = fileContents(folder.path("long.wav")).substr(0, 20000);
  writeFileContents(folder.path("out.wav"), "the previous render");
  // Open for reading and writing, the pipe opens at once and never reports its end to the render.
  int feeder = open(pipe.c_str(), O_RDWR);
  ASSERT_EQ(write(feeder, start.data(), start.size()), static_cast<ssize_t>(start.size()));

  RunningTool tool({"--module", probeModule, "render", pipe, folder.path("out.wav")});
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (temporaryNames(folder).empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(temporaryNames(folder).size(), 1u) << "the render never started writing";
  tool.sendSignal(GetParam());
  ToolRun run = tool.finish();
  close(feeder);

  EXPECT_EQ(run.exitCode, 128 + GetParam()) << run.err;
  EXPECT_EQ(fileContents(folder.path("out.wav")), "the previous render");
  EXPECT_EQ(temporaryNames(folder), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedRender, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                           return info.param == SIGINT ? "SIGINT" : info.param == SIGTERM ? "SIGTERM" : "SIGHUP";
                         });

}  // namespace
