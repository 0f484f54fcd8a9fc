/*
 * Builds a repeatable stereo test signal and moves stereo sounds to and from WAV files through the
 * SoundFiles helpers. It runs qpxhost render on a scratch copy and reads its float output back for
 * bit-exact comparison.
 */
#include "support/Renders.h"

#include <stdexcept>

#include "support/SoundFiles.h"
#include "support/ToolRun.h"

StereoSound testInput(int64_t frames) {
  StereoSound sound{std::vector<float>(frames), std::vector<float>(frames)};
  // The fixed seed and a linear congruential step make every call produce the same sequence.
  uint32_t state = 12345u;
  for (int64_t i = 0; i < frames; ++i) {
    state = state * 1664525u + 1013904223u;
    // The top 24 bits, centred on zero and divided by 2^25, fall between about -0.25 and 0.25.
    sound.left[i] = static_cast<float>(static_cast<int32_t>(state >> 8) - (1 << 23)) / static_cast<float>(1 << 25);
    // Example: frame 0 gives -0.5 and frame 96 about 0.49, then the ramp restarts at frame 97.
    sound.right[i] = static_cast<float>(i % 97) / 97.0f - 0.5f;
  }
  return sound;
}

void writeStereo(const std::string& path, const StereoSound& sound) {
  // The frame count comes from the left channel; channel 0 is left, channel 1 right.
  writeSound(path, makeSound(2, static_cast<int>(testSampleRate), static_cast<int64_t>(sound.left.size()),
                             [&](int64_t i, int c) { return c == 0 ? sound.left[i] : sound.right[i]; }));
}

StereoSound readStereo(const std::string& path) {
  Sound file = readSound(path);
  // Any channel count other than two throws.
  if (file.channels != 2) throw std::runtime_error(path + " is not stereo");
  StereoSound sound;
  for (int64_t i = 0; i < file.frames(); ++i) {
    sound.left.push_back(file.at(i, 0));
    sound.right.push_back(file.at(i, 1));
  }
  return sound;
}

StereoSound qpxhostRender(const StereoSound& input, const std::vector<std::string>& options) {
  ScratchFolder folder;
  writeStereo(folder.path("in.wav"), input);
  // --float asks for 32-bit float output; the caller's options follow the fixed arguments.
  std::vector<std::string> arguments{"render", folder.path("in.wav"), folder.path("out.wav"), "--float"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  ToolRun run = runQpxhost(arguments);
  // A failed run throws, carrying the tool's stderr.
  if (run.exitCode != 0) throw std::runtime_error("qpxhost render failed: " + run.err);
  return readStereo(folder.path("out.wav"));
}

::testing::AssertionResult sameSamples(const StereoSound& actual, const StereoSound& expected) {
  if (actual.left.size() != expected.left.size()) {
    return ::testing::AssertionFailure() << actual.left.size() << " frames, expected " << expected.left.size();
  }
  for (size_t i = 0; i < actual.left.size(); ++i) {
    if (actual.left[i] != expected.left[i] || actual.right[i] != expected.right[i]) {
      return ::testing::AssertionFailure() << "frame " << i << ": " << actual.left[i] << ", " << actual.right[i]
                                           << " expected " << expected.left[i] << ", " << expected.right[i];
    }
  }
  return ::testing::AssertionSuccess();
}
