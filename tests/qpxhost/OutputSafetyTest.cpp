#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "support/SoundFiles.h"
#include "support/ToolRun.h"

namespace {

namespace fs = std::filesystem;

// Every regular file in the folder (through links) with a digest of its contents, short enough to
// show in a failure, and every link with its target.
std::map<std::string, std::string> folderState(const ScratchFolder& folder) {
  std::map<std::string, std::string> state;
  for (const std::string& name : folder.names()) {
    std::string path = folder.path(name);
    if (fs::is_symlink(path)) state[name + " ->"] = fs::read_symlink(path).string();
    if (!fs::is_regular_file(path)) continue;
    std::string contents = fileContents(path);
    state[name] = std::to_string(contents.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(contents));
  }
  return state;
}

std::string substitute(std::string text, const ScratchFolder& folder) {
  const std::string mark = "FOLDER";
  for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), folder.root());
  return text;
}

struct OwnFileCase {
  const char* name;
  std::vector<std::string> arguments;  // FOLDER stands for the test's folder
  const char* message;
};

void PrintTo(const OwnFileCase& c, std::ostream* out) { *out << c.name; }

// The folder holds an input, a copy of the module with an editor, and other names for both.
class OutputOverItsOwnFiles : public testing::TestWithParam<OwnFileCase> {
 protected:
  void SetUp() override {
    writeSound(folder.path("in.wav"), makeSound(1, 8000, 800, [](int64_t i, int) { return (i % 16) / 32.0f; }));
    fs::copy_file(modulePath("Dravenhol.so"), folder.path("module.so"));
    fs::create_hard_link(folder.path("module.so"), folder.path("module-hard.so"));
    fs::create_symlink("module.so", folder.path("module-link.so"));
    fs::create_symlink("in.wav", folder.path("in-link.wav"));
  }

  ScratchFolder folder;
};

// A render or snapshot over the file it reads, or over the module it runs, is refused before it
// starts: written over, the input is lost and the module (still mapped) crashes the tool.
TEST_P(OutputOverItsOwnFiles, IsRefusedAndEveryFileStaysAsItWas) {
  std::map<std::string, std::string> before = folderState(folder);
  std::vector<std::string> arguments = {"--module", folder.path("module.so")};
  for (const std::string& argument : GetParam().arguments) arguments.push_back(substitute(argument, folder));
  ToolRun run = runQpxhost(arguments);
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(run.err, "qpxhost: cannot write " + substitute(GetParam().message, folder) + "\n");
  EXPECT_EQ(folderState(folder), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OutputOverItsOwnFiles,
    testing::Values(
        OwnFileCase{"render_over_its_input", {"render", "FOLDER/in.wav", "FOLDER/in.wav"},
                    "FOLDER/in.wav: it would overwrite the input FOLDER/in.wav"},
        OwnFileCase{"render_over_its_input_spelt_otherwise", {"render", "FOLDER/in.wav", "FOLDER/./in.wav"},
                    "FOLDER/./in.wav: it would overwrite the input FOLDER/in.wav"},
        OwnFileCase{"render_through_a_link_to_its_input", {"render", "FOLDER/in.wav", "FOLDER/in-link.wav"},
                    "FOLDER/in-link.wav: it would overwrite the input FOLDER/in.wav"},
        OwnFileCase{"render_over_the_module", {"render", "FOLDER/in.wav", "FOLDER/module.so"},
                    "FOLDER/module.so: it would overwrite the module FOLDER/module.so"},
        OwnFileCase{"render_over_a_hard_link_to_the_module", {"render", "FOLDER/in.wav", "FOLDER/module-hard.so"},
                    "FOLDER/module-hard.so: it would overwrite the module FOLDER/module.so"},
        OwnFileCase{"snapshot_over_the_module", {"snapshot", "FOLDER/module.so"},
                    "FOLDER/module.so: it would overwrite the module FOLDER/module.so"},
        OwnFileCase{"snapshot_through_a_link_to_the_module", {"snapshot", "FOLDER/module-link.so"},
                    "FOLDER/module-link.so: it would overwrite the module FOLDER/module.so"}),
    [](const testing::TestParamInfo<OwnFileCase>& info) { return info.param.name; });

struct ProtectedCase {
  const char* name;
  bool stickyFolder;    // OUT lies in a shared folder like /tmp, where only a file's owner may rename it
  bool otherOwner;      // OUT belongs to another user (nobody)
  fs::perms mode;
  const char* message;  // empty: the render writes into OUT, which keeps its owner
};

void PrintTo(const ProtectedCase& c, std::ostream* out) { *out << c.name; }

constexpr uid_t nobody = 65534;

class ProtectedOutput : public testing::TestWithParam<ProtectedCase> {};

// A file its permissions keep from the user is refused, even for root; replacing it by a rename in
// its folder would take it from its owner.
TEST_P(ProtectedOutput, IsRefusedOrWrittenInPlaceForItsOwner) {
  const ProtectedCase& c = GetParam();
  if (c.otherOwner && geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  ScratchFolder folder;
  writeSound(folder.path("in.wav"), makeSound(1, 8000, 800, [](int64_t i, int) { return (i % 16) / 32.0f; }));
  std::string out = folder.path(c.stickyFolder ? "shared/out.wav" : "out.wav");
  if (c.stickyFolder) {
    fs::create_directory(folder.path("shared"));
    fs::permissions(folder.path("shared"), fs::perms::all | fs::perms::sticky_bit);
  }
  writeFileContents(out, "the previous render");
  if (c.otherOwner) ASSERT_EQ(chown(out.c_str(), nobody, nobody), 0);
  fs::permissions(out, c.mode);
  std::map<std::string, std::string> before = folderState(folder);

  ToolRun run = runQpxhost({"render", folder.path("in.wav"), out});
  struct stat status {};
  ASSERT_EQ(stat(out.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, c.otherOwner ? nobody : geteuid());
  EXPECT_EQ(fs::status(out).permissions() & fs::perms::all, c.mode);
  if (*c.message) {
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "qpxhost: cannot write " + out + ": Permission denied; " + c.message + "\n");
    EXPECT_EQ(fileContents(out), "the previous render");
    EXPECT_EQ(folderState(folder), before);
  } else {
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(readSound(out).frames(), 800);
  }
  if (c.stickyFolder) EXPECT_EQ(fs::directory_iterator(folder.path("shared"))->path().filename(), "out.wav");
}

constexpr fs::perms readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms ownerWrites = readable | fs::perms::owner_write;
constexpr fs::perms everyoneWrites = ownerWrites | fs::perms::group_write | fs::perms::others_write;

INSTANTIATE_TEST_SUITE_P(
    Table, ProtectedOutput,
    testing::Values(ProtectedCase{"read_only_own_file", false, false, readable, "the file is read-only"},
                    ProtectedCase{"read_only_own_file_in_a_sticky_folder", true, false, readable, "the file is read-only"},
                    ProtectedCase{"another_users_file", false, true, ownerWrites, "the file belongs to another user"},
                    ProtectedCase{"another_users_file_in_a_sticky_folder", true, true, ownerWrites,
                                  "the file belongs to another user"},
                    ProtectedCase{"another_users_shared_file_in_a_sticky_folder", true, true, everyoneWrites, ""}),
    [](const testing::TestParamInfo<ProtectedCase>& info) { return info.param.name; });

// Files written by this process, and the tool it starts, stop growing at `bytes`; a write beyond
// fails with EFBIG (the signal that would end the process instead is ignored) as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
    previousHandler_ = signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit previous_{};
  sighandler_t previousHandler_;
};

// The panel's picture takes tens of kilobytes.
constexpr rlim_t tooSmallForThePicture = 4096;

// A snapshot that cannot be written leaves OUT as it was: the picture library's own file writer
// removed the file it failed to write, whatever it was.
TEST(SnapshotOutput, AFailedWriteLeavesAnExistingFileAsItWas) {
  ScratchFolder folder;
  writeFileContents(folder.path("panel.png"), "the previous snapshot");
  ToolRun run = [&] {
    FileSizeLimit limit(tooSmallForThePicture);
    return runQpxhost({"snapshot", folder.path("panel.png")});
  }();
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err.rfind("qpxhost: cannot write " + folder.path("panel.png") + ": ", 0), 0u) << run.err;
  EXPECT_EQ(fileContents(folder.path("panel.png")), "the previous snapshot");
  EXPECT_EQ(folder.names(), std::vector<std::string>{"panel.png"}) << "a temporary file was left behind";
}

TEST(SnapshotOutput, AFailedWriteIntoADeviceLeavesTheLinkToIt) {
  ScratchFolder folder;
  fs::create_symlink("/dev/full", folder.path("panel.png"));
  ToolRun run = runQpxhost({"snapshot", folder.path("panel.png")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "qpxhost: cannot write " + folder.path("panel.png") + ": No space left on device\n");
  EXPECT_TRUE(fs::is_symlink(folder.path("panel.png")));
}

// A device is written into, as a render writes one.
TEST(SnapshotOutput, StandardOutputCarriesThePicture) {
  ToolRun run = runQpxhost({"snapshot", "/dev/stdout"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(run.err, "");
}

}  // namespace
