#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>


// Two channels of samples, as the tests of the front ends play and record them.
struct StereoSound {
  std::vector<float> left;
  std::vector<float> right;
};

constexpr double testSampleRate = 44100.0;

// White noise on the left, a sawtooth on the right, well below full scale: the same bits for
// every render.
StereoSound testInput(int64_t frames);

void writeStereo(const std::string& path, const StereoSound& sound);
StereoSound readStereo(const std::string& path);

// The input through `qpxhost render` with these options, as 32-bit float samples.
StereoSound qpxhostRender(const StereoSound& input, const std::vector<std::string>& options);

// Equal bit for bit, with the first differing frame named.
::testing::AssertionResult sameSamples(const StereoSound& actual, const StereoSound& expected);
