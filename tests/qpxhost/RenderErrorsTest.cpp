#include <gtest/gtest.h>

#include <filesystem>

#include "SoundFiles.h"
#include "ToolRun.h"

namespace {

struct ErrorCase {
  const char* what;
  std::vector<std::string> arguments;  // IN, OUT and FOLDER stand for paths in the test's folder
  const char* message;
};

// Every way a render can fail before or while it writes.
const ErrorCase errorCases[] = {
    {"missing input", {"render", "FOLDER/missing.wav", "OUT"}, "cannot read FOLDER/missing.wav: No such file"},
    {"unreadable input", {"render", "FOLDER/notes.txt", "OUT"}, "cannot read FOLDER/notes.txt:"},
    {"input is a folder", {"render", "FOLDER", "OUT"}, "it is a folder"},
    {"too many channels", {"render", "FOLDER/three.wav", "OUT"}, "has 3 channels"},
    {"module does not load", {"--module", "FOLDER/notes.txt", "render", "IN", "OUT"}, "cannot load module FOLDER/notes.txt"},
    {"module missing", {"--module", "FOLDER/none.so", "render", "IN", "OUT"}, "cannot load module FOLDER/none.so"},
    {"module has no main", {"--module", "MODULES/QpxhostNoMainModule.so", "render", "IN", "OUT"}, "has no exported main"},
    {"main returns null", {"--module", "MODULES/QpxhostNullMainModule.so", "render", "IN", "OUT"}, "main returned no effect"},
    {"output not finite", {"--module", "MODULES/QpxhostNanModule.so", "render", "IN", "OUT"},
     "the effect's output is nan at frame 0, channel 0; FOLDER/out.wav was left as it was"},
    {"unknown program name", {"render", "IN", "OUT", "--program", "Nonesuch"}, "unknown program \"Nonesuch\"; the programs are \"Default\""},
    {"program index too high", {"render", "IN", "OUT", "--program", "9"}, "unknown program 9: the module has programs 0 to 8"},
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
    {"float into FLAC", {"render", "IN", "FOLDER/out.flac", "--float"}, "files cannot hold 32-bit float samples"},
    {"output is a folder", {"render", "IN", "FOLDER/sub"}, "cannot write FOLDER/sub: it is a folder"},
    {"option of another command", {"render", "IN", "OUT", "--seed", "3"}, "--seed does not apply to render"},
    {"unknown option", {"render", "IN", "OUT", "--loud"}, "unknown option --loud"},
    {"missing output", {"render", "IN"}, "render needs an input and an output file"},
};

void PrintTo(const ErrorCase& errorCase, std::ostream* out) { *out << errorCase.what; }

class RenderError : public ::testing::TestWithParam<ErrorCase> {
 protected:
  void SetUp() override {
    writeSound(folder.path("in.wav"), makeSound(1, 8000, 800, [](int64_t i, int) { return (i % 16) / 32.0f; }));
    writeSound(folder.path("three.wav"), makeSound(3, 8000, 10, [](int64_t, int) { return 0.0f; }));
    writeFileContents(folder.path("notes.txt"), "not audio, not a module\n");
    std::filesystem::create_directory(folder.path("sub"));
  }

  std::vector<std::string> arguments() const {
    std::vector<std::string> result;
    for (const std::string& argument : GetParam().arguments) result.push_back(substitute(argument));
    return result;
  }

  std::string substitute(std::string text) const {
    if (text == "IN") return folder.path("in.wav");
    if (text == "OUT") return folder.path("out.wav");
    replaceAll(text, "FOLDER", folder.root());
    replaceAll(text, "MODULES", moduleFolder());
    return text;
  }

  static void replaceAll(std::string& text, const std::string& name, const std::string& path) {
    for (size_t at; (at = text.find(name)) != std::string::npos;) text.replace(at, name.size(), path);
  }

  static std::string moduleFolder() {
    std::string beside = modulePath("x");
    return beside.substr(0, beside.size() - 2);
  }

  void expectOneLineError(const ToolRun& run) const {
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "qpxhost: " + run.err.substr(9));
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_NE(run.err.find(substitute(GetParam().message)), std::string::npos) << run.err;
  }

  ScratchFolder folder;
};

TEST_P(RenderError, ReportsOneLineAndLeavesAnExistingOutputAlone) {
  writeFileContents(folder.path("out.wav"), "the previous render");
  std::vector<std::string> before = folder.names();
  expectOneLineError(runQpxhost(arguments()));
  EXPECT_EQ(fileContents(folder.path("out.wav")), "the previous render");
  EXPECT_EQ(folder.names(), before) << "a temporary file was left behind";
}

TEST_P(RenderError, ReportsOneLineAndCreatesNoOutput) {
  std::vector<std::string> before = folder.names();
  expectOneLineError(runQpxhost(arguments()));
  EXPECT_EQ(folder.names(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, RenderError, ::testing::ValuesIn(errorCases), [](const auto& info) {
  std::string name;
  for (char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

TEST(RenderOutput, MissingFolderIsReportedAndNothingIsWritten) {
  ScratchFolder folder;
  writeSound(folder.path("in.wav"), makeSound(1, 8000, 80, [](int64_t, int) { return 0.1f; }));
  ToolRun run = runQpxhost({"render", folder.path("in.wav"), folder.path("absent/out.wav")});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("qpxhost: cannot write " + folder.path("absent/out.wav")), std::string::npos) << run.err;
  EXPECT_EQ(folder.names(), std::vector<std::string>{"in.wav"});
}

}  // namespace
