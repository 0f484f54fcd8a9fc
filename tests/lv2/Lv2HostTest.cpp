// The plug-in in a host of our own on lilv, for what no packaged host does offline: time:Position
// messages at chosen frames against qpxhost's renders with a transport (the same samples), and
// against the core driven with the transport the messages describe.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <regex>

#include "PluginHost.h"
#include "support/Renders.h"
#include "core/FactoryPrograms.h"
#include "core/Processor.h"
#include "core/Version.h"
#include "instance/BypassFade.h"
#include "lv2/Lv2Version.h"
#include "lv2/PortTable.h"

namespace {

constexpr double sampleRate = testSampleRate;
constexpr int64_t inputFrames = 30720;

// The core alone, processing the stretches between `boundaries` with the transport the test says
// the host's messages describe there (none: free-running).
StereoSound coreRender(int32_t program, const StereoSound& input, const std::vector<int64_t>& boundaries,
                       const std::function<std::optional<Transport>(int64_t)>& transportAt) {
  auto processor = std::make_unique<Processor>();
  StereoSound output{std::vector<float>(input.left.size()), std::vector<float>(input.right.size())};
  for (size_t k = 0; k + 1 < boundaries.size(); ++k) {
    int64_t at = boundaries[k];
    std::optional<Transport> transport = transportAt(at);
    const float* inputs[2] = {&input.left[at], &input.right[at]};
    float* outputs[2] = {&output.left[at], &output.right[at]};
    processor->process(inputs, outputs, static_cast<int32_t>(boundaries[k + 1] - at), factoryPrograms[program].values,
                       static_cast<float>(sampleRate), transport ? &*transport : nullptr, OutputMode::Replace);
  }
  return output;
}

// Every `block` frames, plus the extra frames, up to the input's end.
std::vector<int64_t> boundariesEvery(int64_t block, std::vector<int64_t> extra = {}) {
  std::vector<int64_t> boundaries = extra;
  for (int64_t frame = 0; frame <= inputFrames; frame += block) boundaries.push_back(frame);
  if (boundaries.back() != inputFrames) boundaries.push_back(inputFrames);
  std::sort(boundaries.begin(), boundaries.end());
  boundaries.erase(std::unique(boundaries.begin(), boundaries.end()), boundaries.end());
  return boundaries;
}

PositionFields playing(double bpm, double beat, NumberType type = NumberType::Double) {
  PositionFields fields;
  fields.beatsPerMinute = bpm;
  fields.beatUnit = 4.0;
  fields.beat = beat;
  fields.speed = 1.0;
  fields.type = type;
  return fields;
}

constexpr double tempo = 120.0;
constexpr double quartersPerFrame = tempo / 60.0 / sampleRate;
constexpr uint32_t block = 256;

class Lv2Host : public ::testing::Test {
 protected:
  StereoSound render(PluginInstance& instance, uint32_t block, const MessagePlan& plan = nullptr) {
    return renderThrough(instance, input, block, plan, world.urids());
  }
  // The input in blocks, the outputs on the inputs' buffers: the same channel's, or crossed over
  // (left out on right in); the output as left and right.
  StereoSound renderSharing(PluginInstance& instance, bool crossed) {
    StereoSound buffers = input;
    for (int64_t done = 0; done < static_cast<int64_t>(input.left.size()); done += block) {
      float* left = &buffers.left[done];
      float* right = &buffers.right[done];
      instance.connectAudio(left, right, crossed ? right : left, crossed ? left : right);
      instance.run(block);
    }
    if (crossed) std::swap(buffers.left, buffers.right);
    return buffers;
  }

  PluginWorld world;
  StereoSound input = testInput(inputFrames);
};

struct SyncCase {
  const char* what;
  int32_t program;
  double bpm;
  double startBeat;
  uint32_t hostBlock;
  // Messages at every hostBlock / splits frames of each block; qpxhost renders in those steps.
  uint32_t splits;
  // The message's form: the running beat, or bar and beat in 3/4.
  bool inBars;
  NumberType type;
};

// Messages that only confirm the extrapolated position, in every block and between, must give the
// very samples of a host whose transport the effect reads once per block.
TEST_F(Lv2Host, ConfirmingMessagesAtChosenFramesSoundAsQpxhostsTransport) {
  const SyncCase cases[] = {
      {"every block", 0, 133.0, 3.0, 512, 1, false, NumberType::Double},
      {"twice a block", 3, 97.5, 10.5, 512, 2, false, NumberType::Double},
      {"three times a block, in bars", 5, 120.0, 6.0, 300, 3, true, NumberType::Double},
      {"float numbers", 4, 150.0, 1.0, 256, 2, false, NumberType::Float},
      {"whole numbers as int", 0, 90.0, 8.0, 441, 1, false, NumberType::Int},
      {"whole numbers as long", 7, 128.0, 16.0, 128, 1, false, NumberType::Long},
  };
  for (const SyncCase& c : cases) {
    SCOPED_TRACE(c.what);
    PluginInstance instance(world, sampleRate);
    instance.setProgram(c.program);
    uint32_t step = c.hostBlock / c.splits;
    double quartersPerFrame = c.bpm / 60.0 / sampleRate;
    // Whole-number messages can only confirm at whole beats; the others confirm at every step.
    bool whole = c.type == NumberType::Int || c.type == NumberType::Long;
    MessagePlan plan = [&](int64_t frame, TimeSequence& sequence) {
      for (uint32_t offset = 0; offset < c.hostBlock; offset += step) {
        double beat = c.startBeat + static_cast<double>(frame + offset) * quartersPerFrame;
        if (whole && frame + offset > 0) continue;
        PositionFields fields = playing(c.bpm, beat, c.type);
        if (c.inBars) {
          double bar = std::floor(beat / 3.0);
          fields.beat.reset();
          fields.beatsPerBar = 3.0;
          fields.bar = bar;
          fields.barBeat = beat - bar * 3.0;
        }
        sequence.add(offset, fields);
      }
    };
    StereoSound viaLv2 = render(instance, c.hostBlock, plan);
    StereoSound viaQpx = qpxhostRender(input, {"--program", std::to_string(c.program), "--block", std::to_string(step),
                                              "--bpm", std::to_string(c.bpm), "--start-beat", std::to_string(c.startBeat)});
    EXPECT_TRUE(sameSamples(viaLv2, viaQpx));
  }
}


TEST_F(Lv2Host, AJumpRealignsAtItsFrame) {
  constexpr int64_t jumpFrame = 4 * block + 100;
  constexpr double jumpBeat = 37.25;
  PluginInstance instance(world, sampleRate);
  StereoSound viaLv2 = render(instance, block, [&](int64_t frame, TimeSequence& sequence) {
    if (frame == 0) sequence.add(0, playing(tempo, 0.0));
    if (frame == 4 * block) sequence.add(100, playing(tempo, jumpBeat));
  });
  auto transportAt = [&](int64_t frame) -> std::optional<Transport> {
    if (frame < jumpFrame) return Transport{tempo, frame * quartersPerFrame, frame == 0};
    return Transport{tempo, jumpBeat + (frame - jumpFrame) * quartersPerFrame, frame == jumpFrame};
  };
  EXPECT_TRUE(sameSamples(viaLv2, coreRender(0, input, boundariesEvery(block, {jumpFrame}), transportAt)));
  // The jump is heard: without it the sound goes on differently.
  StereoSound unjumped = coreRender(0, input, boundariesEvery(block, {jumpFrame}), [&](int64_t frame) {
    return std::optional<Transport>(Transport{tempo, frame * quartersPerFrame, frame == 0});
  });
  EXPECT_FALSE(sameSamples(viaLv2, unjumped));
}

// Stopped, the position holds and the LFO keeps the tempo's rate; a start realigns it.
TEST_F(Lv2Host, AStopHoldsAndAStartRealigns) {
  constexpr int64_t stopFrame = 3 * block + 40;
  constexpr int64_t startFrame = 9 * block + 200;
  constexpr double stoppedBeat = 2.0 + stopFrame * quartersPerFrame;
  PluginInstance instance(world, sampleRate);
  StereoSound viaLv2 = render(instance, block, [&](int64_t frame, TimeSequence& sequence) {
    if (frame == 0) sequence.add(0, playing(tempo, 2.0));
    PositionFields fields = playing(tempo, stoppedBeat);
    if (frame == 3 * block) {
      fields.speed = 0.0;
      sequence.add(40, fields);
    }
    if (frame == 9 * block) sequence.add(200, fields);
  });
  auto transportAt = [&](int64_t frame) -> std::optional<Transport> {
    if (frame < stopFrame) return Transport{tempo, 2.0 + frame * quartersPerFrame, frame == 0};
    if (frame < startFrame) return Transport{tempo, stoppedBeat, false};
    return Transport{tempo, stoppedBeat + (frame - startFrame) * quartersPerFrame, frame == startFrame};
  };
  EXPECT_TRUE(sameSamples(viaLv2, coreRender(0, input, boundariesEvery(block, {stopFrame, startFrame}), transportAt)));
}

// After a host's deactivate and activate the plug-in sounds as a fresh instance: silent lines, the
// LFO realigned to the next position.
TEST_F(Lv2Host, AReactivatedInstanceSoundsAsAFreshOne) {
  auto messages = [&](double startBeat) {
    return [&, startBeat](int64_t frame, TimeSequence& sequence) {
      sequence.add(0, playing(tempo, startBeat + frame * quartersPerFrame));
    };
  };
  PluginInstance fresh(world, sampleRate);
  StereoSound expected = render(fresh, block, messages(5.0));
  PluginInstance used(world, sampleRate);
  render(used, block, messages(0.0));
  used.reactivate();
  EXPECT_TRUE(sameSamples(render(used, block, messages(5.0)), expected));
}

// A message stamped past its block's end applies at the end, before the next block.
TEST_F(Lv2Host, AMessagePastTheBlocksEndAppliesAtTheEnd) {
  PluginInstance instance(world, sampleRate);
  StereoSound viaLv2 = render(instance, block, [&](int64_t frame, TimeSequence& sequence) {
    if (frame == 0) sequence.add(block + 1000, playing(tempo, 2.0));
  });
  auto transportAt = [&](int64_t frame) -> std::optional<Transport> {
    if (frame < block) return std::nullopt;
    return Transport{tempo, 2.0 + (frame - block) * quartersPerFrame, frame == block};
  };
  EXPECT_TRUE(sameSamples(viaLv2, coreRender(0, input, boundariesEvery(block), transportAt)));
}

// A transport the LFO cannot follow leaves it running free at the rate, as qpxhost without one.
TEST_F(Lv2Host, AbsurdMessagesRunFree) {
  struct Case {
    const char* what;
    PositionFields fields;
  } cases[] = {
      {"tempo NaN", playing(NAN, 1.0)},           {"tempo infinite", playing(INFINITY, 1.0)},
      {"tempo 0", playing(0.0, 1.0)},             {"tempo negative", playing(-120.0, 1.0)},
      {"tempo huge", playing(1e300, 1.0)},        {"beat infinite", playing(120.0, INFINITY)},
      {"beat far out", playing(120.0, 1e300)},    {"tempo only", playing(120.0, 0.0)},
  };
  cases[7].fields.beat.reset();
  StereoSound free = qpxhostRender(input, {"--block", std::to_string(block)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PositionFields fields = c.fields;
    PluginInstance instance(world, sampleRate);
    StereoSound viaLv2 = render(instance, block, [&](int64_t, TimeSequence& sequence) { sequence.add(0, fields); });
    EXPECT_TRUE(sameSamples(viaLv2, free));
  }
}

TEST_F(Lv2Host, WithoutAUridMapOrATimePortTheLfoRunsFree) {
  StereoSound free = qpxhostRender(input, {"--block", std::to_string(block)});
  auto messages = [&](int64_t frame, TimeSequence& sequence) { sequence.add(0, playing(tempo, frame * quartersPerFrame)); };
  PluginInstance withoutMap(world, sampleRate, false);
  ASSERT_TRUE(withoutMap.valid());
  EXPECT_TRUE(sameSamples(render(withoutMap, block, messages), free));
  PluginInstance unconnected(world, sampleRate);
  EXPECT_TRUE(sameSamples(render(unconnected, block), free));
}

// Outputs on the inputs' buffers, on the same channel and crossed over.
TEST_F(Lv2Host, OutputsMayShareTheInputsBuffers) {
  PluginInstance separate(world, sampleRate);
  StereoSound expected = render(separate, block);
  for (bool crossed : {false, true}) {
    SCOPED_TRACE(crossed ? "crossed" : "in place");
    PluginInstance instance(world, sampleRate);
    EXPECT_TRUE(sameSamples(renderSharing(instance, crossed), expected));
  }
}

// A host that has not connected every audio port yet gets nothing written anywhere.
TEST_F(Lv2Host, AnUnconnectedAudioPortLeavesEveryBufferAlone) {
  constexpr float untouched = 7.0f;
  PluginInstance instance(world, sampleRate);
  std::vector<float> left(block, untouched), right(block, untouched), outLeft(block, untouched);
  instance.connectAudio(left.data(), right.data(), outLeft.data(), nullptr);
  instance.run(block);
  for (const std::vector<float>* buffer : {&left, &right, &outLeft}) {
    EXPECT_EQ(std::count(buffer->begin(), buffer->end(), untouched), static_cast<long>(block));
  }
}

// Instances share nothing: side by side, block by block, each sounds as it does alone.
TEST_F(Lv2Host, ManyInstancesSideBySide) {
  constexpr int32_t instances = 2 * factoryProgramCount;
  std::vector<std::unique_ptr<PluginInstance>> hosted;
  std::vector<StereoSound> outputs(instances, StereoSound{std::vector<float>(inputFrames), std::vector<float>(inputFrames)});
  for (int32_t k = 0; k < instances; ++k) {
    hosted.push_back(std::make_unique<PluginInstance>(world, sampleRate));
    hosted.back()->setProgram(k % factoryProgramCount);
  }
  for (int64_t done = 0; done < inputFrames; done += block) {
    for (int32_t k = 0; k < instances; ++k) {
      hosted[k]->connectAudio(&input.left[done], &input.right[done], &outputs[k].left[done], &outputs[k].right[done]);
      hosted[k]->run(block);
    }
  }
  for (int32_t k = 0; k < instances; ++k) {
    SCOPED_TRACE(k);
    PluginInstance alone(world, sampleRate);
    alone.setProgram(k % factoryProgramCount);
    EXPECT_TRUE(sameSamples(outputs[k], render(alone, block)));
  }
}

// What lv2info does not show: the versions hosts compare between two copies of the bundle (LV2's
// minor and micro version, mapped from the project's), and the comments hosts show beside the
// plug-in and each port.
TEST_F(Lv2Host, LilvReadsTheVersionsAndTheComments) {
  for (const char* resource : {pluginUri, uiUri}) {
    SCOPED_TRACE(resource);
    EXPECT_EQ(world.value(resource, LV2_CORE__minorVersion), std::to_string(lv2MinorVersion));
    EXPECT_EQ(world.value(resource, LV2_CORE__microVersion), std::to_string(lv2MicroVersion));
  }
  EXPECT_EQ(world.value(pluginUri, LILV_NS_RDFS "comment"), pluginComment);
  for (uint32_t index = 0; index < PortCount; ++index) {
    EXPECT_EQ(world.portValue(index, LILV_NS_RDFS "comment"), portTable[index].comment) << portTable[index].symbol;
  }
}

// What an LV2 linter reads: a class a host's browser can file the plug-in under (not the bare
// lv2:Plugin), a version LV2 calls stable (an even, non-zero minor version), and whole numbers for
// the default and range of every toggled or enumerated port.
TEST_F(Lv2Host, TheDescriptionPassesWhatLintersCheck) {
  EXPECT_EQ(world.pluginClass(), LV2_CORE__FilterPlugin);
  for (const char* resource : {pluginUri, uiUri}) {
    int minor = std::stoi(world.value(resource, LV2_CORE__minorVersion));
    EXPECT_TRUE(minor > 0 && minor % 2 == 0) << resource << " has the unstable minor version " << minor;
  }
  const std::regex integer("-?[0-9]+");
  for (uint32_t index = 0; index < PortCount; ++index) {
    if (!world.portHasProperty(index, LV2_CORE__toggled) && !world.portHasProperty(index, LV2_CORE__enumeration)) continue;
    for (const char* property : {LV2_CORE__default, LV2_CORE__minimum, LV2_CORE__maximum}) {
      std::string text = world.portValue(index, property);
      EXPECT_TRUE(std::regex_match(text, integer)) << portTable[index].symbol << " " << property << " is " << text;
    }
  }
}

TEST_F(Lv2Host, SampleRatesNoProcessorTakesAreRefused) {
  for (double rate : {0.0, -44100.0, double{NAN}, double{INFINITY}, 1e300}) {
    SCOPED_TRACE(rate);
    EXPECT_FALSE(PluginInstance(world, rate).valid());
  }
}

// The bypass, switched at block starts, as LV2 hosts set control ports once per block. Its crossfade
// lasts `fadeFrames` here, longer than a block so that a fade spans blocks.
const int64_t fadeFrames = BypassFade::lengthAt(static_cast<float>(sampleRate));

// A frame of the crossfade `position` frames of `fadeFrames` on the way from the input to the effect.
float faded(float effect, float input, int64_t position) {
  float gain = static_cast<float>(position) / static_cast<float>(fadeFrames);
  return effect * gain + input * (1.0f - gain);
}

// The effect's and the input's frames weighted as the fade stands at each.
StereoSound crossfaded(const StereoSound& effect, const StereoSound& input, const std::function<int64_t(int64_t)>& positionAt) {
  StereoSound sound = effect;
  for (size_t i = 0; i < sound.left.size(); ++i) {
    int64_t position = positionAt(static_cast<int64_t>(i));
    sound.left[i] = faded(effect.left[i], input.left[i], position);
    sound.right[i] = faded(effect.right[i], input.right[i], position);
  }
  return sound;
}

StereoSound framesFrom(const StereoSound& sound, int64_t from) {
  return {std::vector<float>(sound.left.begin() + from, sound.left.end()),
          std::vector<float>(sound.right.begin() + from, sound.right.end())};
}

class Lv2Bypass : public Lv2Host {
 protected:
  // The input in blocks, the enabled port set before each block as `enabledAt` its first frame says.
  StereoSound render(PluginInstance& instance, const std::function<bool(int64_t)>& enabledAt, const StereoSound& sound) {
    return renderThrough(instance, sound, block, [&](int64_t frame, TimeSequence&) {
      instance.set("enabled", enabledAt(frame) ? 1.0f : 0.0f);
    }, world.urids());
  }
  StereoSound render(PluginInstance& instance, const std::function<bool(int64_t)>& enabledAt) {
    return render(instance, enabledAt, input);
  }
  // A fresh instance, enabled throughout.
  StereoSound effect(const StereoSound& sound) {
    PluginInstance fresh(world, sampleRate);
    return render(fresh, [](int64_t) { return true; }, sound);
  }
};

// Off from the first block, in a fresh instance or after a host's restart, the input passes at once,
// bit for bit, also in place and crossed over.
TEST_F(Lv2Bypass, OffFromTheStartPassesTheInputUnchanged) {
  PluginInstance fresh(world, sampleRate);
  EXPECT_TRUE(sameSamples(render(fresh, [](int64_t) { return false; }), input));
  PluginInstance restarted(world, sampleRate);
  render(restarted, [](int64_t) { return true; });
  restarted.set("enabled", 0.0f);
  restarted.reactivate();
  EXPECT_TRUE(sameSamples(render(restarted, [](int64_t) { return false; }), input));
  for (bool crossed : {false, true}) {
    SCOPED_TRACE(crossed ? "crossed" : "in place");
    PluginInstance instance(world, sampleRate);
    instance.set("enabled", 0.0f);
    EXPECT_TRUE(sameSamples(renderSharing(instance, crossed), input));
  }
}

// Off at a block: the effect's own samples up to there, a linear crossfade to the input over the
// fade's frames (the effect still running under it), then the input. On again: a crossfade from the
// input into the effect restarted from silence, the sound of a fresh instance from that frame on.
TEST_F(Lv2Bypass, OffFadesToTheInputAndOnFadesInTheEffectRestarted) {
  constexpr int64_t off = 8 * block;
  constexpr int64_t on = 40 * block;
  PluginInstance instance(world, sampleRate);
  instance.setProgram(6);
  StereoSound switched = render(instance, [&](int64_t frame) { return frame < off || frame >= on; });
  PluginInstance alwaysOn(world, sampleRate);
  alwaysOn.setProgram(6);
  StereoSound enabled = render(alwaysOn, [](int64_t) { return true; });
  PluginInstance freshAtOn(world, sampleRate);
  freshAtOn.setProgram(6);
  StereoSound restarted = render(freshAtOn, [](int64_t) { return true; }, framesFrom(input, on));

  StereoSound expected = crossfaded(enabled, input, [&](int64_t frame) {
    return std::clamp<int64_t>(frame < off ? fadeFrames : off + fadeFrames - 1 - frame, 0, fadeFrames);
  });
  StereoSound fadeIn = crossfaded(restarted, framesFrom(input, on), [&](int64_t frame) {
    return std::min<int64_t>(frame + 1, fadeFrames);
  });
  std::copy(fadeIn.left.begin(), fadeIn.left.end(), expected.left.begin() + on);
  std::copy(fadeIn.right.begin(), fadeIn.right.end(), expected.right.begin() + on);
  EXPECT_TRUE(sameSamples(switched, expected));
  // Where the fade ends the samples are the input's own.
  EXPECT_EQ(switched.left[off + fadeFrames], input.left[off + fadeFrames]);
}

// Switched back before the fade has ended, it turns back from where it stands, and the effect,
// never silenced, goes on with its own samples.
TEST_F(Lv2Bypass, AChangeOfMindMidwayTurnsTheFadeBack) {
  ASSERT_GT(fadeFrames, block);
  constexpr int64_t off = 4 * block;
  PluginInstance instance(world, sampleRate);
  StereoSound switched = render(instance, [&](int64_t frame) { return frame < off || frame >= off + block; });
  StereoSound expected = crossfaded(effect(input), input, [&](int64_t frame) {
    if (frame < off) return fadeFrames;
    if (frame < off + block) return fadeFrames - 1 - (frame - off);
    return std::min(fadeFrames - block + 1 + (frame - off - block), fadeFrames);
  });
  EXPECT_TRUE(sameSamples(switched, expected));
}

// A host's values other than 0 and 1 follow LV2's rule for toggles: above 0 is on.
TEST_F(Lv2Bypass, AnyValueAboveZeroIsOn) {
  StereoSound expected = effect(input);
  for (float value : {0.5f, 1e-30f, 7.0f}) {
    SCOPED_TRACE(value);
    PluginInstance instance(world, sampleRate);
    instance.set("enabled", value);
    EXPECT_TRUE(sameSamples(Lv2Host::render(instance, block), expected));
  }
  for (float value : {-1.0f, float{NAN}}) {
    SCOPED_TRACE(value);
    PluginInstance instance(world, sampleRate);
    instance.set("enabled", value);
    EXPECT_TRUE(sameSamples(Lv2Host::render(instance, block), input));
  }
}

// While bypassed the host's transport is still followed: switched on again, the restarted sweep
// is in time with the position the host's last message and the frames since give.
TEST_F(Lv2Bypass, SwitchedOnTheSweepIsInTimeWithTheTransport) {
  constexpr int64_t off = 4 * block;
  constexpr int64_t on = 60 * block;
  PluginInstance instance(world, sampleRate);
  StereoSound switched = renderThrough(instance, input, block, [&](int64_t frame, TimeSequence& sequence) {
    if (frame == 0) sequence.add(0, playing(tempo, 0.0));
    instance.set("enabled", frame < off || frame >= on ? 1.0f : 0.0f);
  }, world.urids());
  StereoSound inputFromOn = framesFrom(input, on);
  std::vector<int64_t> boundaries;
  for (int64_t frame = 0; frame < inputFrames - on; frame += block) boundaries.push_back(frame);
  boundaries.push_back(inputFrames - on);
  StereoSound restarted = coreRender(0, inputFromOn, boundaries, [&](int64_t frame) {
    return std::optional<Transport>(Transport{tempo, (on + frame) * quartersPerFrame, frame == 0});
  });
  StereoSound expected = crossfaded(restarted, inputFromOn, [&](int64_t frame) { return std::min<int64_t>(frame + 1, fadeFrames); });
  EXPECT_TRUE(sameSamples(framesFrom(switched, on), expected));
}

}  // namespace
