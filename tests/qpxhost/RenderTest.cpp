/*
 * Renders small generated sounds through a probe module and checks, sample by sample, that the
 * host feeds and configures the effect as asked. The `Render` fixture writes the input, runs
 * qpxhost with the given options into out.wav, keeps the run's report in `lastRun` and reads back
 * the result. The tests cover channel mapping, the output sample type, settings, automation,
 * transport, tail length and program naming. The last two tests use a real module and the `info`
 * command.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/SoundFiles.h"
#include "support/ToolRun.h"

namespace {

// The probe loads from the same folder that `modulePath` resolves for other built modules.
const std::string probeModule = modulePath("QpxhostProbeModule.so");

// Programs of the probe (Dravenhol's own): Sync is off in these two and on in "Default".
const std::string passThroughProgram = "Ringmodulation";
const std::string synchronisedProgram = "Default";

class Render : public ::testing::Test {
 protected:
  // Renders `input` through the probe module and returns the result; the run must succeed.
  Sound render(const Sound& input, std::vector<std::string> options, const std::string& module = probeModule) {
    writeSound(folder.path("in.wav"), input);
    std::vector<std::string> arguments = {"--module", module, "render", folder.path("in.wav"), folder.path("out.wav")};
    arguments.insert(arguments.end(), options.begin(), options.end());
    lastRun = runQpxhost(arguments);
    // Uses EXPECT rather than ASSERT, so the output is still read back and the caller's checks
    // report too.
    EXPECT_EQ(lastRun.exitCode, 0) << lastRun.err;
    return readSound(folder.path("out.wav"));
  }

  ScratchFolder folder;
  // Holds the most recent run, so a test can search its standard output for the program report.
  ToolRun lastRun{};
};

// A sawtooth with a 200-frame period rising from -0.5. For example, frame 250 gives 50/200 - 0.5 =
// -0.25.
float ramp(int64_t frame, int) { return static_cast<float>(frame % 200) / 200.0f - 0.5f; }

TEST_F(Render, MonoInputFeedsBothChannelsAndKeepsTheInputFormat) {
  // The program is named in a different letter case than the probe's "Ringmodulation", so the
  // lookup must ignore case. The report checked below names it as program 6.
  Sound output = render(makeSound(1, 44100, 3000, ramp, SF_FORMAT_WAV | SF_FORMAT_PCM_16), {"--program", "ringMODULATION"});
  Sound input = readSound(folder.path("in.wav"));
  ASSERT_EQ(output.channels, 2);
  EXPECT_EQ(output.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  ASSERT_EQ(output.frames(), input.frames());
  for (int64_t i = 0; i < input.frames(); ++i) {
    ASSERT_EQ(output.at(i, 0), input.at(i, 0)) << "frame " << i;
    // Through the pass-through program, each output channel must match the single input channel
    // exactly, not just closely.
    ASSERT_EQ(output.at(i, 1), input.at(i, 0)) << "frame " << i;
  }
  EXPECT_NE(lastRun.out.find("program 6 \"Ringmodulation\""), std::string::npos) << lastRun.out;
}

TEST_F(Render, FloatOptionWritesFloatWavWhateverTheInput) {
  Sound input = makeSound(2, 22050, 100, ramp, SF_FORMAT_AIFF | SF_FORMAT_PCM_24);
  // The container follows the out.wav name, while `--float` overrides the input's 24-bit PCM
  // sample type.
  EXPECT_EQ(render(input, {"--float"}).format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
}

TEST_F(Render, SettingsReachTheEffectAsTypedOrRaw) {
  struct Case {
    std::vector<std::string> options;
    float gain;
  };
  const Case cases[] = {
      {{"--set", "Output Level=50"}, 0.5f},
      {{"--set", "output level=150", "--lenient"}, 1.0f},  // the effect clamps typed percentages
      {{"--set-raw", "Output Level=0.25"}, 0.25f},
      {{"--program", "8"}, 1.0f},
  };
  // Constant levels of 0.8 on the left and -0.5 on the right make any gain visible as a plain
  // ratio.
  Sound input = makeSound(2, 44100, 1000, [](int64_t, int c) { return c ? -0.5f : 0.8f; });
  for (const Case& c : cases) {
    std::vector<std::string> options = {"--program", passThroughProgram};
    options.insert(options.end(), c.options.begin(), c.options.end());
    Sound output = render(input, options);
    // Frame 500 lies well inside the input. `back()` labels a failure with the case's last option.
    EXPECT_FLOAT_EQ(output.at(500, 0), 0.8f * c.gain) << c.options.back();
    EXPECT_FLOAT_EQ(output.at(500, 1), -0.5f * c.gain) << c.options.back();
  }
}

TEST_F(Render, AutomationRampsAcrossTheInputOneValuePerBlock) {
  const int64_t frames = 1000, block = 100;
  Sound input = makeSound(1, 8000, frames, [](int64_t, int) { return 1.0f; });
  // A constant input of 1 makes each output sample equal to the automated level.
  Sound output = render(input, {"--program", passThroughProgram, "--automate", "Output Level=0:1", "--block", "100",
                                "--tail", "0.05"});
  // A tail of 0.05 s at 8000 Hz adds 400 frames to the 1000 input frames.
  ASSERT_EQ(output.frames(), frames + 400);
  for (int64_t start = 0; start < frames; start += block) {
    // The ramp reaches 1 at the last input frame, so a block starting at frame 300 gets 300/999,
    // about 0.3003.
    float expected = static_cast<float>(start) / static_cast<float>(frames - 1);
    EXPECT_NEAR(output.at(start, 0), expected, 1e-6) << "block at " << start;
    // The block's last frame must equal its first, meaning the level changes only between blocks.
    EXPECT_EQ(output.at(start + block - 1, 0), output.at(start, 0)) << "block at " << start;
  }
}

TEST_F(Render, TransportStartsAtTheGivenBeatAndMovesWithTheAudio) {
  const int64_t block = 441;
  Sound input = makeSound(2, 44100, block * 10, [](int64_t, int) { return 0.0f; });
  // With the synchronised program, the probe's first frame of each block shows the beat position
  // on the left channel and the tempo on the right.
  Sound output = render(input, {"--program", synchronisedProgram, "--bpm", "120", "--start-beat", "8", "--block", "441"});
  for (int64_t k = 0; k < 10; ++k) {
    // 441 frames at 44.1 kHz and 120 quarter notes per minute are 0.02 quarter notes.
    EXPECT_NEAR(output.at(k * block, 0), 8.0 + 0.02 * k, 1e-5) << "block " << k;
    // Only the first block reports a change, since the transport starts there. Later blocks carry
    // a plain 120.
    EXPECT_EQ(output.at(k * block, 1), k == 0 ? -120.0f : 120.0f) << "block " << k << " (negative: changed)";
  }
}

TEST_F(Render, WithoutBpmTheEffectIsToldThereIsNoTransport) {
  Sound input = makeSound(2, 44100, 512, [](int64_t, int) { return 0.3f; });
  Sound output = render(input, {"--program", synchronisedProgram});
  // With no --bpm, the synchronised program puts out zeros on both channels, even though the input
  // is 0.3.
  EXPECT_EQ(output.at(0, 0), 0.0f);
  EXPECT_EQ(output.at(0, 1), 0.0f);
}

TEST_F(Render, TailAppendsSilenceForTheEffectToRingOut) {
  Sound input = makeSound(1, 8000, 1000, ramp);
  Sound output = render(input, {"--program", passThroughProgram, "--tail", "0.5"});
  // 0.5 s of tail at 8000 Hz is 4000 frames after the 1000 input frames.
  ASSERT_EQ(output.frames(), 1000 + 4000);
  for (int64_t i = 1000; i < output.frames(); ++i) ASSERT_EQ(output.at(i, 0), 0.0f) << "frame " << i;
}

TEST_F(Render, RealModuleRendersAProgramByNameInTempo) {
  Sound input = makeSound(1, 44100, 22050, [](int64_t i, int) { return std::sin(static_cast<float>(i) * 0.05f) * 0.5f; },
                          SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  Sound output = render(input, {"--program", "Light Vibrato", "--set", "Feedback=40", "--bpm", "120", "--tail", "0.25"},
                        modulePath("Dravenhol.so"));
  ASSERT_EQ(output.channels, 2);
  // 22050 input frames plus a tail of 0.25 s at 44100 Hz (11025 frames).
  ASSERT_EQ(output.frames(), 22050 + 11025);
  double energy = 0.0;
  for (float sample : output.samples) {
    ASSERT_TRUE(std::isfinite(sample));
    energy += static_cast<double>(sample) * sample;
  }
  // The effect must make some sound, and every sample must be finite.
  EXPECT_GT(energy, 0.0);
  EXPECT_NE(lastRun.out.find("program 4 \"Light Vibrato\""), std::string::npos) << lastRun.out;
}

TEST(Info, ListsIdentityProgramsAndParameters) {
  // Without --module, `info` reports on the module qpxhost loads by default, and each listed
  // fragment must appear in its output.
  ToolRun run = runQpxhost({"info"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* expected : {"Drv3 (0x44727633)", "Quennbrik", "2 in, 2 out", "programs:   9", "8  Add High Sound",
                               "parameters: 9"}) {
    EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
  }
}

}  // namespace
