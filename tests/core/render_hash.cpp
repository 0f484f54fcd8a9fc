// Renders a fixed stereo signal through every factory program, synchronised and then free-running,
// by loading the module beside this program as a host does, and prints an FNV-1a hash of the raw
// output floats. The native and the Windows builds must print the same hash.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

#include "hosting/HostedEffect.h"
#include "plugin/Opcodes.h"

namespace {

constexpr float sampleRate = 44100.0f;
constexpr int32_t secondsPerPass = 10;
constexpr double tempo = 127.0;
constexpr int32_t programs = 9;
constexpr int32_t syncParam = 3;
// Uneven block lengths, so the once-per-block steps fall at varied places.
constexpr int32_t blockLengths[] = {512, 441, 64, 1024, 7, 300};

// A host whose transport plays from bar 2 at a fixed tempo; the first block reports a jump.
class PlayingHost : public HostServices {
 public:
  HostTimeInfo* timeInfo(int32_t) override { return &info; }
  void advance(int32_t frames) {
    info.positionQuarters += frames * tempo / 60.0 / sampleRate;
    info.timeFlags = TIME_TEMPO_VALID | TIME_POSITION_VALID;
  }
  HostTimeInfo info = start();

 private:
  static HostTimeInfo start() {
    HostTimeInfo i{};
    i.positionQuarters = 4.0;
    i.tempoBpm = tempo;
    i.timeFlags = TIME_TEMPO_VALID | TIME_POSITION_VALID | TIME_CHANGED;
    return i;
  }
};

// The test signal needs no library function, so both builds start from the same bits: white noise
// from a linear congruential generator on the left, a sawtooth that wanders in period on the right.
class Signal {
 public:
  void fill(float* left, float* right, int32_t frames) {
    for (int32_t i = 0; i < frames; ++i) {
      state = state * 1664525u + 1013904223u;
      left[i] = static_cast<float>(static_cast<int32_t>(state >> 8) - (1 << 23)) / static_cast<float>(1 << 24);
      period = 80 + (n / 4410) % 200;
      right[i] = static_cast<float>(n % period) / static_cast<float>(period) - 0.5f;
      ++n;
    }
  }

 private:
  uint32_t state = 12345u;
  uint32_t n = 0;
  uint32_t period = 80;
};

class Fnv1a {
 public:
  void add(const float* samples, int32_t count) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(samples);
    for (size_t i = 0; i < count * sizeof(float); ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ull;
  }
  uint64_t hash = 0xcbf29ce484222325ull;
};

void renderPass(HostedEffect& effect, PlayingHost& host, Signal& signal, Fnv1a& hash) {
  std::vector<float> inLeft(1024), inRight(1024), outLeft(1024), outRight(1024);
  float* inputs[2] = {inLeft.data(), inRight.data()};
  float* outputs[2] = {outLeft.data(), outRight.data()};
  const int32_t total = secondsPerPass * static_cast<int32_t>(sampleRate);
  size_t next = 0;
  for (int32_t done = 0; done < total;) {
    int32_t frames = blockLengths[next++ % (sizeof blockLengths / sizeof blockLengths[0])];
    if (frames > total - done) frames = total - done;
    signal.fill(inputs[0], inputs[1], frames);
    effect.processOverwriting(inputs, outputs, frames);
    hash.add(outputs[0], frames);
    hash.add(outputs[1], frames);
    host.advance(frames);
    done += frames;
  }
}

}  // namespace

int main() {
  LoadedModule module(pathBesideExecutable(moduleFileName));
  if (module.entry() == nullptr) {
    std::fprintf(stderr, "cannot load the module: %s\n", module.error().c_str());
    return 1;
  }
  Fnv1a hash;
  for (int32_t program = 0; program < programs; ++program) {
    PlayingHost host;
    HostedEffect effect(module.entry(), host);
    if (effect.record() == nullptr) {
      std::fprintf(stderr, "the module created no effect\n");
      return 1;
    }
    effect.start(sampleRate, 1024);
    effect.dispatch(OP_SET_PROGRAM, 0, program);
    Signal signal;
    for (float sync : {1.0f, 0.0f}) {
      effect.setParam(syncParam, sync);
      renderPass(effect, host, signal, hash);
    }
  }
  std::printf("%016" PRIx64 "\n", hash.hash);
  return 0;
}
