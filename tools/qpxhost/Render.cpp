/*
 * Renders an audio file through a hosted effect into OUT, checking OUT, channels, rate, parameter
 * names and output format before anything is written. A Renderer then feeds the input in blocks,
 * then a tail of silence, setting ramps per block and measuring levels on the way to a
 * PendingAudioFile. The output is committed only after the effect is stopped and closed, and the
 * report goes to stdout unless the render itself goes there.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "AudioFile.h"
#include "Commands.h"
#include "EffectModule.h"
#include "OutputFormat.h"
#include "OutputLevels.h"
#include "PendingFile.h"
#include "ProgressBar.h"
#include "commandline/ToolError.h"
#include "hosting/ChannelBuffers.h"
#include "hosting/Transport.h"
#include "plugin/Opcodes.h"

namespace {

// The highest rate audio interfaces and files go to; a header that claims more is damaged, and
// rendering by it would make a tail of gigabytes.
constexpr int highestSampleRate = 768000;

struct ResolvedRamp {
  int32_t param;
  float from;
  float to;
};

// Everything the command line asks of the effect, checked against it before any audio is written.
struct Settings {
  int32_t program = 0;
  // Kept in the order of options.typedValues; applySettings pairs the two by position, so entry i
  // here must come from option i.
  std::vector<std::pair<int32_t, std::string>> typedValues;
  std::vector<std::pair<int32_t, float>> rawValues;
  std::vector<ResolvedRamp> ramps;
};

Settings resolveSettings(HostedEffect& effect, const Options& options) {
  Settings settings;
  // Every name is resolved here, before the effect starts and before the output file is created.
  if (options.program) settings.program = findProgram(effect, *options.program);
  for (const TypedValue& typed : options.typedValues) {
    settings.typedValues.emplace_back(findParam(effect, typed.param), typed.text);
  }
  for (const RawValue& raw : options.rawValues) settings.rawValues.emplace_back(findParam(effect, raw.param), raw.value);
  for (const Ramp& ramp : options.ramps) settings.ramps.push_back({findParam(effect, ramp.param), ramp.from, ramp.to});
  return settings;
}

void applySettings(HostedEffect& effect, const Settings& settings, const Options& options) {
  for (size_t i = 0; i < settings.typedValues.size(); ++i) {
    setTypedValue(effect, settings.typedValues[i].first, options.typedValues[i], options.lenient);
  }
  for (auto [param, value] : settings.rawValues) effect.setParam(param, value);
}

void checkChannels(const AudioReader& input, const EffectRecord& record, const std::string& path) {
  if (input.channels() > 2) {
    throw ToolError(path + " has " + std::to_string(input.channels()) + " channels; qpxhost renders mono or stereo files");
  }
  if (input.sampleRate() < 1 || input.sampleRate() > highestSampleRate) {
    throw ToolError(path + " declares " + std::to_string(input.sampleRate()) + " Hz; qpxhost renders 1 to " +
                    std::to_string(highestSampleRate) + " Hz");
  }
  if (record.outputCount < 1 || record.inputCount < 0) {
    throw ToolError("the module has " + std::to_string(record.outputCount) + " outputs; it cannot render a file");
  }
}

// A mono file feeds every input of the effect; a stereo file feeds inputs 0 and 1.
void deinterleave(const std::vector<float>& frames, int fileChannels, ChannelBuffers& inputs, int64_t count) {
  for (int k = 0; k < inputs.channels(); ++k) {
    // source is clamped to the file's last channel: a mono file gives source 0 to every input, and
    // a stereo file into a four-input effect feeds inputs 2 and 3 from channel 1.
    int source = std::min(k, fileChannels - 1);
    float* channel = inputs.channel(k);
    for (int64_t i = 0; i < count; ++i) channel[i] = frames[static_cast<size_t>(i * fileChannels + source)];
  }
}

void interleave(ChannelBuffers& outputs, std::vector<float>& frames, int64_t count) {
  int channels = outputs.channels();
  for (int k = 0; k < channels; ++k) {
    const float* channel = outputs.channel(k);
    // Frames are interleaved: with 2 channels, channel k of frame i lands at index 2i + k.
    for (int64_t i = 0; i < count; ++i) frames[static_cast<size_t>(i * channels + k)] = channel[i];
  }
}

// The ramp's value at a frame of the input, sent once per block; the tail holds the end value.
float rampValue(const ResolvedRamp& ramp, int64_t frame, int64_t inputFrames) {
  // progress runs from 0 at the first input frame to 1 at the last and stays 1 through the tail;
  // with 1001 input frames, frame 500 gives 0.5, so a ramp from 0.2 to 0.6 sends 0.4. One frame or
  // none jumps straight to the end value.
  double progress = inputFrames > 1 ? std::min(1.0, static_cast<double>(frame) / static_cast<double>(inputFrames - 1)) : 1.0;
  return static_cast<float>(ramp.from + (ramp.to - ramp.from) * progress);
}

// A render written to standard output ("-" or "/dev/stdout") must not have the report mixed into it.
FILE* reportStream(const std::string& outputPath) {
  if (isStandardStream(outputPath)) return stderr;
  struct stat out {}, standardOutput {};
  // Comparing device and inode also catches OUT named /dev/stdout or the file standard output is
  // redirected to.
  bool same = stat(outputPath.c_str(), &out) == 0 && fstat(STDOUT_FILENO, &standardOutput) == 0 &&
              out.st_dev == standardOutput.st_dev && out.st_ino == standardOutput.st_ino;
  return same ? stderr : stdout;
}

class Renderer {
 public:
  // inputs_ gets at least one channel even for an effect declaring no inputs; fileFrames_ and
  // outputFrames_ each hold one interleaved block.
  Renderer(HostedEffect& effect, AudioReader& input, PendingAudioFile& output, OutputLevels& levels,
           const Settings& settings, Transport* transport, int32_t blockSize, int64_t tailFrames)
      : effect_(effect),
        input_(input),
        output_(output),
        levels_(levels),
        settings_(settings),
        transport_(transport),
        blockSize_(blockSize),
        tailFrames_(tailFrames),
        inputs_(std::max(effect.record()->inputCount, 1), blockSize),
        outputs_(effect.record()->outputCount, blockSize),
        fileFrames_(static_cast<size_t>(blockSize * input.channels())),
        outputFrames_(static_cast<size_t>(blockSize * effect.record()->outputCount)) {}

  // Returns the number of frames written.
  int64_t run() {
    ProgressBar progress(input_.frames() + tailFrames_);
    int64_t done = 0;
    // done is the first frame of the block, which processBlock uses for ramps and levels; a read
    // of 0 ends the input.
    for (int64_t read; (read = input_.read(fileFrames_.data(), blockSize_)) > 0; done += read) {
      deinterleave(fileFrames_, input_.channels(), inputs_, read);
      processBlock(done, read);
      progress.update(done);
    }
    // Zeroed once: only deinterleave writes inputs_, so every tail block feeds silence.
    inputs_.fill(0.0f);
    for (int64_t tailDone = 0; tailDone < tailFrames_;) {
      // The last tail block may be short: a 1000-frame tail in blocks of 512 runs 512, then 488.
      int64_t count = std::min<int64_t>(blockSize_, tailFrames_ - tailDone);
      processBlock(done, count);
      tailDone += count;
      done += count;
      progress.update(done);
    }
    return done;
  }

 private:
  void processBlock(int64_t frame, int64_t count) {
    // Ramps are set once, at the block's first frame, so they move in block-sized steps.
    for (const ResolvedRamp& ramp : settings_.ramps) effect_.setParam(ramp.param, rampValue(ramp, frame, input_.frames()));
    processReplacing(effect_, inputs_, outputs_, 0, static_cast<int32_t>(count));
    if (transport_) transport_->advance(count);
    interleave(outputs_, outputFrames_, count);
    levels_.pass(outputFrames_.data(), count, outputs_.channels(), frame);
    output_.write(outputFrames_.data(), count);
  }

  HostedEffect& effect_;
  AudioReader& input_;
  PendingAudioFile& output_;
  OutputLevels& levels_;
  const Settings& settings_;
  Transport* transport_;
  int32_t blockSize_;
  int64_t tailFrames_;
  ChannelBuffers inputs_;
  ChannelBuffers outputs_;
  std::vector<float> fileFrames_;
  std::vector<float> outputFrames_;
};

}  // namespace

int runRender(const Options& options) {
  AudioReader input(options.inputPath);
  std::string modulePath = chosenModulePath(options);
  // Both checks come before the module is loaded or the output created, so OUT naming the input or
  // the module under any link is refused first.
  refuseToOverwrite(options.outputPath, options.inputPath, "the input");
  refuseToOverwrite(options.outputPath, modulePath, "the module");
  OpenedEffect effect(modulePath);
  ToolHost& host = effect.host;
  checkChannels(input, *effect->record(), options.inputPath);
  Settings settings = resolveSettings(*effect, options);

  int rate = input.sampleRate();
  std::unique_ptr<Transport> transport;
  if (options.bpm) {
    transport = std::make_unique<Transport>(*options.bpm, options.startBeat.value_or(0.0), rate);
    // Only with a tempo does the effect get time answers, from the transport that processBlock
    // advances.
    host.timeInfoAnswer = transport->record();
  }
  // Rounded to whole frames: 2.5 s at 44100 Hz gives 110250 frames.
  int64_t tailFrames = std::llround(options.tailSeconds * rate);
  int outputChannels = effect->record()->outputCount;
  // A stream has no file name to tell a format by, so the format also depends on whether OUT is
  // one.
  int format = chooseOutputFormat(options.outputPath, isStream(options.outputPath), options.outputFormat,
                                  options.floatOutput, input.format(), outputChannels, rate);
  PendingAudioFile output(options.outputPath, format, outputChannels, rate);
  OutputLevels levels(clipsAtFullScale(format), outputName(options.outputPath));

  effect->start(static_cast<float>(rate), options.blockSize, settings.program);
  applySettings(*effect, settings, options);
  Renderer renderer(*effect, input, output, levels, settings, transport.get(), options.blockSize, tailFrames);
  int64_t frames = renderer.run();
  // Read while the effect is still open, before stop and close.
  std::string programName = effect->readText(OP_GET_PROGRAM_NAME);
  effect->stop();
  effect->close();
  // Committed only after the whole render and the close; any throw before this leaves OUT as it
  // was.
  output.commit();

  fprintf(reportStream(options.outputPath),
          "wrote %s: %s, %d channels, %d Hz, %.3f s (%.3f s tail), program %d \"%s\", peak %s\n",
          outputName(options.outputPath).c_str(), describeFormat(format).c_str(), outputChannels, rate,
          static_cast<double>(frames) / rate, static_cast<double>(tailFrames) / rate, settings.program,
          programName.c_str(), describePeak(levels.peak()).c_str());
  if (levels.clipped() > 0) {
    fprintf(stderr, "qpxhost: warning: clipped %lld samples beyond full scale; peak %s. A float format keeps them.\n",
            static_cast<long long>(levels.clipped()), describePeak(levels.peak()).c_str());
  }
  return 0;
}
