/*
 * Checks that every failing `qpxhost render` prints one error line and leaves the output folder as
 * it was, and that a WAV header whose lengths cannot be trusted is handled by what the file
 * actually holds. `withField` patches header fields in a written WAV to build the broken inputs.
 * `RenderError` makes one scratch folder of such files per test and turns each `ErrorCase` into
 * real arguments and an expected message. Its two tests run every case once with an existing
 * output file and once without one. Separate tests cover a missing output folder, a truncated file
 * read through a pipe, and header lengths set to marks for "length unknown".
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "support/SoundFiles.h"
#include "support/ToolRun.h"

namespace {

// A WAV file's bytes with the 32-bit field `offset` bytes past the first name of `chunk` set to `value`.
std::string withField(std::string wav, const char* chunk, size_t offset, uint32_t value) {
  // Only the first occurrence of `chunk` in the bytes is patched, so this relies on the header's
  // chunk names coming before any sample bytes that could match them.
  size_t at = wav.find(chunk) + offset;
  // Writes `value` little-endian, lowest byte first, as WAV fields are stored. For example, 8000
  // (0x1F40) becomes the bytes 40 1F 00 00.
  for (size_t i = 0; i < 4; ++i) wav[at + i] = static_cast<char>(value >> (8 * i));
  return wav;
}

// In a WAV "fmt " chunk, the name (4 bytes), the chunk size (4), the sample format (2) and the
// channel count (2) come before the sample rate. That puts the rate 12 bytes past the chunk name.
constexpr size_t sampleRateInFormat = 12;
// Every RIFF chunk stores its 32-bit size right after its 4-byte name. This covers both the "RIFF"
// and the "data" lengths.
constexpr size_t lengthInChunk = 4;

struct ErrorCase {
  const char* what;
  std::vector<std::string> arguments;  // IN, OUT and FOLDER stand for paths in the test's folder
  // A fragment that must appear in standard error after the same placeholder substitution as the
  // arguments, so it can name real paths.
  const char* message;
};

// Every way a render can fail before or while it writes.
const ErrorCase errorCases[] = {
    {"missing input", {"render", "FOLDER/missing.wav", "OUT"}, "cannot read FOLDER/missing.wav: No such file"},
    {"unreadable input", {"render", "FOLDER/notes.txt", "OUT"}, "cannot read FOLDER/notes.txt:"},
    {"input is a folder", {"render", "FOLDER", "OUT"}, "it is a folder"},
    {"too many channels", {"render", "FOLDER/three.wav", "OUT"}, "has 3 channels"},
    {"input cut short", {"render", "FOLDER/cut.wav", "OUT"},
     "cannot read FOLDER/cut.wav: it holds 400 of the 800 frames its header declares; the file was cut short"},
    {"absurd sample rate", {"render", "FOLDER/fast.wav", "OUT", "--tail", "0.001"},
     "FOLDER/fast.wav declares 2147483647 Hz; qpxhost renders 1 to 768000 Hz"},
    {"module does not load", {"--module", "FOLDER/notes.txt", "render", "IN", "OUT"}, "cannot load module FOLDER/notes.txt"},
    {"module missing", {"--module", "FOLDER/none.so", "render", "IN", "OUT"}, "cannot load module FOLDER/none.so"},
    {"module has no main", {"--module", "MODULES/QpxhostNoMainModule.so", "render", "IN", "OUT"}, "has no exported main"},
    {"main returns null", {"--module", "MODULES/QpxhostNullMainModule.so", "render", "IN", "OUT"}, "main returned no effect"},
    {"output not finite", {"--module", "MODULES/QpxhostNanModule.so", "render", "IN", "OUT"},
     "the effect's output is nan at frame 0, channel 0; FOLDER/out.wav was left as it was"},
    {"unknown program name", {"render", "IN", "OUT", "--program", "Nonesuch"}, "unknown program \"Nonesuch\"; the programs are \"Default\""},
    {"program index too high", {"render", "IN", "OUT", "--program", "9"}, "unknown program 9: the programs are 0 to 8"},
    {"unknown typed parameter", {"render", "IN", "OUT", "--set", "Loudness=3"}, "unknown parameter \"Loudness\""},
    {"unknown raw parameter", {"render", "IN", "OUT", "--set-raw", "Loudness=0.5"}, "unknown parameter \"Loudness\""},
    {"unknown ramp parameter", {"render", "IN", "OUT", "--automate", "Loudness=0:1"}, "unknown parameter \"Loudness\""},
    {"set without a value", {"render", "IN", "OUT", "--set", "Feedback"}, "--set expects NAME=VALUE"},
    {"raw value above 1", {"render", "IN", "OUT", "--set-raw", "Feedback=2"}, "--set-raw Feedback: 2 is outside 0 to 1"},
    {"ramp end not a number", {"render", "IN", "OUT", "--automate", "Feedback=0:x"}, "'x' is not a number"},
    {"ramp without a colon", {"render", "IN", "OUT", "--automate", "Feedback=0"}, "--automate expects NAME=FROM:TO"},
    {"block of 0", {"render", "IN", "OUT", "--block", "0"}, "--block: 0 is outside 1 to"},
    {"block not a number", {"render", "IN", "OUT", "--block", "12x"}, "--block: '12x' is not a whole number"},
    {"negative tempo", {"render", "IN", "OUT", "--bpm", "-120"}, "--bpm: -120 is not a positive tempo"},
    {"tempo not finite", {"render", "IN", "OUT", "--bpm", "inf"}, "--bpm: 'inf' is not a number"},
    {"start beat without tempo", {"render", "IN", "OUT", "--start-beat", "4"}, "--start-beat needs --bpm"},
    {"negative tail", {"render", "IN", "OUT", "--tail", "-1"}, "--tail: -1 is outside 0 to 3600 seconds"},
    {"unknown format", {"render", "IN", "OUT", "--format", "xyz"}, "unknown format 'xyz'; qpxhost writes ogg, opus, mp3,"},
    {"unknown extension", {"render", "IN", "FOLDER/out.xyz"},
     "cannot tell the format of FOLDER/out.xyz: it ends in .xyz, which is no format qpxhost knows; name one with "
     "--format or the extension (ogg, opus, mp3,"},
    {"no extension", {"render", "IN", "FOLDER/out"}, "cannot tell the format of FOLDER/out: it has no extension"},
    {"typed text read otherwise", {"render", "IN", "OUT", "--set", "Feedback=abc"}, "--set Feedback=abc reads as"},
    {"float into FLAC", {"render", "IN", "FOLDER/out.flac", "--float"}, "files cannot hold 32-bit float samples"},
    {"output is a folder", {"render", "IN", "FOLDER/sub"}, "cannot write FOLDER/sub: it is a folder"},
    {"option of another command", {"render", "IN", "OUT", "--seed", "3"}, "--seed does not apply to render"},
    {"unknown option", {"render", "IN", "OUT", "--loud"}, "unknown option --loud"},
    {"missing output", {"render", "IN"}, "render needs an input and an output file"},
};

// Lets googletest show a failing case by its `what` text instead of dumping the struct's bytes.
void PrintTo(const ErrorCase& errorCase, std::ostream* out) { *out << errorCase.what; }

class RenderError : public ::testing::TestWithParam<ErrorCase> {
 protected:
  void SetUp() override {
    // The shared input: mono, 8000 Hz, 800 frames of a sawtooth that climbs from 0 to 15/32 every
    // 16 frames.
    writeSound(folder.path("in.wav"), makeSound(1, 8000, 800, [](int64_t i, int) { return (i % 16) / 32.0f; }));
    // Ten silent frames are enough for the "too many channels" case, which fails on the header
    // alone.
    writeSound(folder.path("three.wav"), makeSound(3, 8000, 10, [](int64_t, int) { return 0.0f; }));
    std::string wav = fileContents(folder.path("in.wav"));
    // Dropping the bytes of 400 four-byte samples leaves 400 of the 800 frames the header still
    // declares. This is the count the "input cut short" message expects.
    writeFileContents(folder.path("cut.wav"), wav.substr(0, wav.size() - 400 * sizeof(float)));
    // Sets the declared rate to 2147483647, far above the 768000 Hz limit the "absurd sample rate"
    // message names.
    writeFileContents(folder.path("fast.wav"), withField(wav, "fmt ", sampleRateInFormat, 2147483647));
    // Serves both as an input that is not audio and as a module file that cannot load.
    writeFileContents(folder.path("notes.txt"), "not audio, not a module\n");
    // Gives the "output is a folder" case an existing folder to aim at.
    std::filesystem::create_directory(folder.path("sub"));
  }

  std::vector<std::string> arguments() const {
    std::vector<std::string> result;
    // Each argument is substituted on its own, so a placeholder never spans two arguments.
    for (const std::string& argument : GetParam().arguments) result.push_back(substitute(argument));
    return result;
  }

  // IN and OUT are replaced only when they are the whole argument. FOLDER and MODULES are replaced
  // wherever they occur, so "FOLDER/out.flac" becomes a path in the scratch folder while the "out"
  // inside it stays untouched.
  std::string substitute(std::string text) const {
    if (text == "IN") return folder.path("in.wav");
    if (text == "OUT") return folder.path("out.wav");
    replaceAll(text, "FOLDER", folder.root());
    replaceAll(text, "MODULES", moduleFolder());
    return text;
  }

  static void replaceAll(std::string& text, const std::string& name, const std::string& path) {
    // Each pass searches again from the start, so every occurrence is replaced, not just the
    // first.
    for (size_t at; (at = text.find(name)) != std::string::npos;) text.replace(at, name.size(), path);
  }

  static std::string moduleFolder() {
    std::string beside = modulePath("x");
    // Cuts the last two characters off the path given for "x", leaving the folder that
    // `modulePath` resolves into. "MODULES/QpxhostNoMainModule.so" then names a module beside it.
    return beside.substr(0, beside.size() - 2);
  }

  void expectOneLineError(const ToolRun& run) const {
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    // Holds only when the first 9 characters of the error are exactly "qpxhost: ".
    EXPECT_EQ(run.err, "qpxhost: " + run.err.substr(9));
    // The first newline must be the last character, so the report is exactly one line and ends
    // with a newline.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_NE(run.err.find(substitute(GetParam().message)), std::string::npos) << run.err;
  }

  // A fresh folder for each test, so the files from `SetUp` and any output start the same in every
  // case.
  ScratchFolder folder;
};

TEST_P(RenderError, ReportsOneLineAndLeavesAnExistingOutputAlone) {
  writeFileContents(folder.path("out.wav"), "the previous render");
  // This snapshot already includes out.wav. Any extra name afterwards, such as a temporary file,
  // breaks the equality below.
  std::vector<std::string> before = folder.names();
  expectOneLineError(runQpxhost(arguments()));
  EXPECT_EQ(fileContents(folder.path("out.wav")), "the previous render");
  EXPECT_EQ(folder.names(), before) << "a temporary file was left behind";
}

TEST_P(RenderError, ReportsOneLineAndCreatesNoOutput) {
  std::vector<std::string> before = folder.names();
  expectOneLineError(runQpxhost(arguments()));
  // Checks that nothing appears at all, out.wav included, even in cases that fail only while
  // writing.
  EXPECT_EQ(folder.names(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, RenderError, ::testing::ValuesIn(errorCases), [](const auto& info) {
  std::string name;
  // Turns "block of 0" into "block_of_0", because googletest accepts only letters, digits and
  // underscores in test names. The cast keeps `isalnum` away from negative `char` values.
  for (char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

TEST(RenderOutput, MissingFolderIsReportedAndNothingIsWritten) {
  ScratchFolder folder;
  writeSound(folder.path("in.wav"), makeSound(1, 8000, 80, [](int64_t, int) { return 0.1f; }));
  ToolRun run = runQpxhost({"render", folder.path("in.wav"), folder.path("absent/out.wav")});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("qpxhost: cannot write " + folder.path("absent/out.wav")), std::string::npos) << run.err;
  // The render must not create the "absent" folder or leave anything else beside the input.
  EXPECT_EQ(folder.names(), std::vector<std::string>{"in.wav"});
}

// Read through a pipe, a file cut short shows only where its audio ends: the render fails there
// and leaves OUT as it was.
TEST(CutShortInput, ThroughAPipeFailsWhereTheAudioEnds) {
  ScratchFolder folder;
  writeSound(folder.path("whole.wav"), makeSound(1, 8000, 4000, [](int64_t i, int) { return (i % 16) / 32.0f; }));
  std::string wav = fileContents(folder.path("whole.wav"));
  // Keeps the header, which still declares 4000 frames, but drops the last 2000 four-byte samples.
  std::string cut = wav.substr(0, wav.size() - 2000 * sizeof(float));
  std::string pipe = folder.path("in.pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  writeFileContents(folder.path("out.wav"), "the previous render");
  std::thread feeder([&] {
    // Opening the write end blocks until a reader opens the pipe, so this runs on its own thread
    // while the render reads.
    int descriptor = open(pipe.c_str(), O_WRONLY);
    EXPECT_EQ(write(descriptor, cut.data(), cut.size()), static_cast<ssize_t>(cut.size()));
    // Closing the write end is what shows the reader the end of the data after 2000 frames.
    close(descriptor);
  });
  ToolRun run = runQpxhost({"render", pipe, folder.path("out.wav")});
  int release = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);  // frees the feeder had the render never opened the pipe
  feeder.join();
  close(release);
  // A plain read failure exits with status 1, unlike the signal exits checked elsewhere.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("qpxhost: cannot read " + pipe + ": it holds 2000 of the 4000 frames its header declares"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(fileContents(folder.path("out.wav")), "the previous render");
  // The pipe and the whole file stay, out.wav keeps its old bytes, and no temporary name is added.
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"in.pipe", "out.wav", "whole.wav"}));
}

class UnknownLength : public testing::TestWithParam<uint32_t> {};

// Writers that cannot go back to the header (into a pipe) leave a mark for "length unknown" in
// place of the lengths: such a file is whole, and renders every frame it holds.
TEST_P(UnknownLength, RendersEveryFrameTheFileHolds) {
  ScratchFolder folder;
  writeSound(folder.path("whole.wav"), makeSound(1, 8000, 800, [](int64_t i, int) { return (i % 16) / 32.0f; }));
  std::string wav = fileContents(folder.path("whole.wav"));
  // Puts the same mark into both the RIFF length and the data length, so neither length can be
  // used to count frames.
  writeFileContents(folder.path("in.wav"),
                    withField(withField(wav, "RIFF", lengthInChunk, GetParam()), "data", lengthInChunk, GetParam()));
  ToolRun run = runQpxhost({"render", folder.path("in.wav"), folder.path("out.wav")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // All 800 frames are expected back, counted from the bytes present rather than from either
  // header field.
  EXPECT_EQ(readSound(folder.path("out.wav")).frames(), 800);
}

INSTANTIATE_TEST_SUITE_P(Marks, UnknownLength, testing::Values(0x7FFFF000u, 0x7FFFFFFFu, 0xFFFFFFFFu),
                         [](const testing::TestParamInfo<uint32_t>& info) {
                           char name[16];
                           // "%08X" pads to eight upper-case hex digits, so each name reads like
                           // "0x7FFFFFFF". Those 10 characters and the terminator fit in the
                           // 16-byte buffer.
                           snprintf(name, sizeof name, "0x%08X", info.param);
                           return std::string(name);
                         });

}  // namespace
