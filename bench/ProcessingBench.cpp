#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <time.h>

#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include "core/FactoryPrograms.h"
#include "effect/PluginEffect.h"
#include "jack/JackPosition.h"
#include "jack/JackProcessing.h"
#include "lv2/Lv2Effect.h"
#include "lv2/PortValues.h"

namespace {

constexpr float sampleRate = 44100.0f;
constexpr int32_t sweepingProgram = 3;  // "Strong Metal And LFO", here free-running
constexpr int32_t syncedProgram = 0;    // "Default", locked to the host's tempo

// The effect with a host that plays at a steady tempo.
class BenchEffect : public PluginEffect {
 public:
  BenchEffect() : PluginEffect(nullptr) {
    info.tempoBpm = 128.0;
    info.timeFlags = TIME_TEMPO_VALID | TIME_POSITION_VALID;
  }
  HostTimeInfo* hostTimeInfo(int32_t) override { return &info; }
  HostTimeInfo info{};
};

struct Stereo {
  explicit Stereo(int32_t frames) : left(frames), right(frames) {
    for (int32_t i = 0; i < frames; ++i) {
      left[i] = static_cast<float>(i % 97) / 97.0f - 0.5f;
      right[i] = static_cast<float>(i % 89) / 89.0f - 0.5f;
    }
  }
  float** channels() {
    pointers[0] = left.data();
    pointers[1] = right.data();
    return pointers;
  }
  std::vector<float> left, right;
  float* pointers[2];
};

void setFramesCounters(benchmark::State& state, int64_t frames) {
  state.counters["s/frame"] = benchmark::Counter(static_cast<double>(state.iterations() * frames),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["frames"] = static_cast<double>(frames);
}

void processOverwriting(benchmark::State& state, int32_t program, float sync) {
  const auto frames = static_cast<int32_t>(state.range(0));
  auto effect = std::make_unique<BenchEffect>();
  effect->changeSampleRate(sampleRate);
  effect->selectProgram(program);
  effect->setParamValue(3, sync);
  Stereo input(frames), output(frames);
  for (auto _ : state) {
    effect->processOverwriting(input.channels(), output.channels(), frames);
    benchmark::DoNotOptimize(output.left.data());
    benchmark::ClobberMemory();
  }
  setFramesCounters(state, frames);
}

void BM_Sweeping(benchmark::State& state) { processOverwriting(state, sweepingProgram, 0.0f); }
void BM_Synced(benchmark::State& state) { processOverwriting(state, syncedProgram, 1.0f); }

// The JACK application's process callback past libjack: a cycle of the synced program following a
// rolling timebase master's bar, beat and tick. "period%" is the share of the period's real time
// one cycle takes of one core, in percent (the library prints an inverted rate with an "s").
void BM_JackCycle(benchmark::State& state) {
  const auto frames = static_cast<int32_t>(state.range(0));
  EffectInstance instance(sampleRate);
  instance.state().selectProgram(syncedProgram);
  JackProcessing processing(instance, sampleRate);
  Stereo input(frames), output(frames);
  const float* inputs[2] = {input.left.data(), input.right.data()};
  jack_position_t position{};
  position.valid = JackPositionBBT;
  position.bar = 1;
  position.beat = 1;
  position.ticks_per_beat = 1920.0;
  position.beats_per_bar = 4.0f;
  position.beat_type = 4.0f;
  position.beats_per_minute = 128.0;
  const double ticksPerFrame = position.ticks_per_beat * position.beats_per_minute / 60.0 / sampleRate;
  int64_t played = 0;
  for (auto _ : state) {
    auto ticks = static_cast<int64_t>(static_cast<double>(played) * ticksPerFrame);
    auto beats = ticks / 1920;
    position.bar = static_cast<int32_t>(beats / 4 + 1);
    position.beat = static_cast<int32_t>(beats % 4 + 1);
    position.tick = static_cast<int32_t>(ticks % 1920);
    played += frames;
    std::optional<PositionMessage> message = positionMessageOf(position, JackTransportRolling);
    processing.process(inputs, output.channels(), frames, &*message);
    benchmark::DoNotOptimize(output.left.data());
    benchmark::ClobberMemory();
  }
  setFramesCounters(state, frames);
  double periodSeconds = frames / static_cast<double>(sampleRate);
  state.counters["period%"] = benchmark::Counter(static_cast<double>(state.iterations()) * periodSeconds / 100.0,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Only the filter recursion of both channels, read from and written to the same buffers: the chain
// of dependent multiplies and adds that no implementation of this sound can shorten.
void BM_FilterFloor(benchmark::State& state) {
  const auto frames = static_cast<int32_t>(state.range(0));
  Stereo input(frames), output(frames);
  const float tune0 = 0.4f, tune1 = 0.3f, damping = 0.2857143f;
  float low0 = 0, low1 = 0, band0 = 0, band1 = 0;
  for (auto _ : state) {
    const float* in0 = input.left.data();
    const float* in1 = input.right.data();
    float* out0 = output.left.data();
    float* out1 = output.right.data();
    for (int32_t i = 0; i < frames; ++i) {
      low0 += tune0 * band0;
      low1 += tune1 * band1;
      float high0 = in0[i] - low0 - damping * band0;
      float high1 = in1[i] - low1 - damping * band1;
      band0 += tune0 * high0;
      band1 += tune1 * high1;
      out0[i] = band0;
      out1[i] = band1;
    }
    benchmark::DoNotOptimize(out0);
    benchmark::ClobberMemory();
  }
  setFramesCounters(state, frames);
}

// 32 and 64 frames are the low-latency blocks, where the once-per-block work weighs most.
BENCHMARK(BM_Sweeping)->Arg(32)->Arg(64)->Arg(256)->Arg(4096);
BENCHMARK(BM_Synced)->Arg(32)->Arg(64)->Arg(256)->Arg(4096);
BENCHMARK(BM_JackCycle)->Arg(64);
BENCHMARK(BM_FilterFloor)->Arg(32)->Arg(64)->Arg(256)->Arg(4096);

// The console table, plus the ns per frame of every run kept for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      auto frames = run.counters.find("frames");
      auto perFrame = run.counters.find("s/frame");
      bool measured = run.run_type == Run::RT_Iteration || run.aggregate_name == "median";
      if (!measured || frames == run.counters.end() || perFrame == run.counters.end()) continue;
      // The fastest of repeated runs (or their median): what the code costs on a quiet machine.
      double ns = perFrame->second.value * 1e9;
      double& best = nsPerFrame[run.run_name.function_name][static_cast<int>(frames->second.value)];
      if (best == 0.0 || ns < best) best = ns;
    }
  }
  std::map<std::string, std::map<int, double>> nsPerFrame;
};

void printRatios(const RatioReporter& reporter) {
  auto floor = reporter.nsPerFrame.find("BM_FilterFloor");
  if (floor == reporter.nsPerFrame.end()) return;
  std::printf("\nfull/floor (goals: at most 1.25 at block 256, 1.40 at block 32)\n");
  for (const char* name : {"BM_Sweeping", "BM_Synced"}) {
    auto full = reporter.nsPerFrame.find(name);
    if (full == reporter.nsPerFrame.end()) continue;
    for (const auto& [frames, ns] : full->second) {
      auto floorNs = floor->second.find(frames);
      if (floorNs != floor->second.end())
        std::printf("  %-12s block %5d: %.2f\n", name, frames, ns / floorNs->second);
    }
  }
}

bool anyDenormal(const float* values, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (std::fpclassify(values[i]) == FP_SUBNORMAL) return true;
  return false;
}

bool stateHasDenormal(const PluginEffect& effect) {
  const Processor& sound = effect.processor();
  for (int32_t k = 0; k < 2; ++k) {
    float filterState[2] = {sound.filter(k).low(), sound.filter(k).band()};
    if (anyDenormal(filterState, 2) || anyDenormal(sound.comb().line(k), CombLine::length)) return true;
  }
  return false;
}

// The median time of one block over a second of silence: robust against the other programs of a
// shared machine taking a core now and then.
double medianBlockNs(PluginEffect& effect, float** inputs, float** outputs, int32_t block, int32_t blocks) {
  std::vector<double> times(blocks);
  for (double& ns : times) {
    auto start = std::chrono::steady_clock::now();
    effect.processOverwriting(inputs, outputs, block);
    ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  }
  std::nth_element(times.begin(), times.begin() + blocks / 2, times.end());
  return times[blocks / 2];
}

// 60 s of digital silence through every factory program: the guard must keep the state normal, and
// a slowdown would show as a last second slower than the first.
bool runSilence() {
  constexpr int32_t block = 256;
  constexpr int32_t blocksPerSecond = static_cast<int32_t>(sampleRate) / block;
  constexpr int32_t seconds = 60;
  std::printf("\n60 s of silence, block %d: median ns per block in the first and the last second\n", block);
  bool ok = true;
  for (int32_t program = 0; program < 9; ++program) {
    auto effect = std::make_unique<BenchEffect>();
    effect->selectProgram(program);
    std::vector<float> zeros(block, 0.0f), out0(block), out1(block);
    float* inputs[2] = {zeros.data(), zeros.data()};
    float* outputs[2] = {out0.data(), out1.data()};
    double firstNs = medianBlockNs(*effect, inputs, outputs, block, blocksPerSecond);
    for (int32_t b = 0; b < (seconds - 2) * blocksPerSecond; ++b) effect->processOverwriting(inputs, outputs, block);
    double lastNs = medianBlockNs(*effect, inputs, outputs, block, blocksPerSecond);
    bool denormal = stateHasDenormal(*effect);
    double change = lastNs / firstNs - 1.0;
    std::printf("  program %d: first %7.1f, last %7.1f (%+5.1f%%), %s\n", program, firstNs, lastNs, change * 100.0,
                denormal ? "DENORMAL IN STATE" : "state normal");
    ok = ok && !denormal && change <= 0.10;
  }
  return ok;
}

// The CPU time of this thread alone, so that other programs on the machine do not count.
double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The URIs a host maps, each to a number of its own.
class UridMap {
 public:
  LV2_URID_Map* map() { return &map_; }

 private:
  static LV2_URID mapUri(LV2_URID_Map_Handle handle, const char* uri) {
    auto& ids = static_cast<UridMap*>(handle)->ids_;
    return ids.emplace(uri, static_cast<LV2_URID>(ids.size() + 1)).first->second;
  }
  std::map<std::string, LV2_URID> ids_;
  LV2_URID_Map map_{this, mapUri};
};

// The LV2 plug-in run as hosts run it, holding one program's values: every port connected, the
// audio ports again before every run (Ardour does), and a time port whose sequence the host writes
// empty for a block without transport news.
class Lv2Bench {
 public:
  Lv2Bench(int32_t program, Stereo& input, Stereo& output)
      : effect_(sampleRate, urids_.map()), input_(input), output_(output) {
    for (uint32_t port = 0; port < PortCount; ++port) {
      if (!setsParameter(portTable[port])) continue;
      controls_[port] = portValueOfProgram(static_cast<PortIndex>(port), factoryPrograms[program].values);
      effect_.connect(port, &controls_[port]);
    }
    effect_.connect(PortEnabled, &enabled_);
    effect_.connect(PortTime, &time_);
    sequenceType_ = urids_.map()->map(urids_.map()->handle, LV2_ATOM__Sequence);
    effect_.activate();
  }
  void run(uint32_t frames) {
    time_.atom = {static_cast<uint32_t>(sizeof time_.body), sequenceType_};
    time_.body = {0, 0};
    effect_.connect(PortInLeft, input_.left.data());
    effect_.connect(PortInRight, input_.right.data());
    effect_.connect(PortOutLeft, output_.left.data());
    effect_.connect(PortOutRight, output_.right.data());
    effect_.run(frames);
  }

 private:
  UridMap urids_;
  Lv2Effect effect_;
  Stereo& input_;
  Stereo& output_;
  float controls_[PortCount] = {};
  float enabled_ = 1.0f;
  LV2_Atom_Sequence time_{};
  LV2_URID sequenceType_ = 0;
};

// Seconds of CPU for `frames` frames in blocks of `block`.
template <typename Process>
double secondsFor(int32_t frames, int32_t block, Process process) {
  double start = threadSeconds();
  for (int32_t done = 0; done < frames; done += block) process();
  return threadSeconds() - start;
}

// Both front ends on the same signal and program, free-running: what the LV2 plug-in's run costs
// beside the Qpx module's processOverwriting, block size by block size.
bool printFrontEndRatios() {
  constexpr double goal = 1.10;
  constexpr int32_t frames = 1 << 18;
  constexpr int32_t rounds = 15;
  std::printf("\nLV2 run / Qpx processOverwriting, thread CPU time (goal: at most %.2f)\n", goal);
  bool ok = true;
  for (int32_t block : {32, 256, 4096}) {
    Stereo input(block), output(block);
    auto qpx = std::make_unique<BenchEffect>();
    qpx->changeSampleRate(sampleRate);
    qpx->selectProgram(sweepingProgram);
    auto lv2 = std::make_unique<Lv2Bench>(sweepingProgram, input, output);
    // The two take turns, and each keeps its least time, so neither pays for what the machine did
    // while the other ran.
    double qpxSeconds = 0.0, lv2Seconds = 0.0;
    for (int32_t round = 0; round < rounds; ++round) {
      double qpxRound = secondsFor(frames, block, [&] { qpx->processOverwriting(input.channels(), output.channels(), block); });
      double lv2Round = secondsFor(frames, block, [&] { lv2->run(static_cast<uint32_t>(block)); });
      qpxSeconds = round == 0 ? qpxRound : std::min(qpxSeconds, qpxRound);
      lv2Seconds = round == 0 ? lv2Round : std::min(lv2Seconds, lv2Round);
    }
    double ratio = lv2Seconds / qpxSeconds;
    std::printf("  block %5d: %.2f\n", block, ratio);
    ok = ok && ratio <= goal;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  printRatios(reporter);
  bool frontEndsAlike = printFrontEndRatios();
  return runSilence() && frontEndsAlike ? 0 : 1;
}
