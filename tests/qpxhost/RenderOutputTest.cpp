#include <gtest/gtest.h>

#include <cmath>

#include "SoundFiles.h"
#include "ToolRun.h"

namespace {

const std::string probeModule = modulePath("QpxhostProbeModule.so");
// A program of the probe with Sync off: each output is its input.
const std::string passThroughProgram = "Ringmodulation";

constexpr int pcm16Wav = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int floatWav = SF_FORMAT_WAV | SF_FORMAT_FLOAT;

float wobble(int64_t frame, int channel) { return 0.5f * std::sin(0.01f * static_cast<float>(frame) + channel); }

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
                    FormatCase{"out.xyz", {}, pcm16Wav, pcm16Wav},
                    FormatCase{"out", {}, floatWav, floatWav}),
    [](const testing::TestParamInfo<FormatCase>& info) { return "case_" + std::to_string(info.index); });

}  // namespace
