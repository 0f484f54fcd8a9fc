/*
 * Starts programs with posix_spawnp and sends their stdout and stderr into files in a scratch
 * folder owned by the RunningTool, so finish can wait for the child and then read both streams.
 * ScratchFolder makes a unique temporary folder and deletes it along with its contents. The
 * remaining helpers read, write and test files.
 */
#include "ToolRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "hosting/LoadedModule.h"

extern char** environ;

// Without a program name, this runs the qpxhost that sits beside the test executable.
RunningTool::RunningTool(const std::vector<std::string>& arguments, const std::string& workingFolder)
    : RunningTool(pathBesideExecutable("qpxhost"), arguments, workingFolder) {}

RunningTool::RunningTool(const std::string& tool, const std::vector<std::string>& arguments,
                         const std::string& workingFolder)
    : streams_(std::make_unique<ScratchFolder>()) {
  // argv[0] is the program name and the list ends in a null pointer, as exec requires.
  std::vector<char*> argv{const_cast<char*>(tool.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  std::string outPath = streams_->path("out"), errPath = streams_->path("err");
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The change of folder happens in the child only, before the program starts.
  if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
  pid_t child = 0;
  // Passing environ lets the child inherit variables set with setenv, such as the JACK ones.
  int spawned = posix_spawnp(&child, tool.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + tool);
  child_ = child;
}

RunningTool::~RunningTool() {
  // -1 means finish has already reaped the child.
  if (child_ < 0) return;
  // Kills and reaps an unfinished child, so neither a process nor a zombie outlives the test.
  kill(child_, SIGKILL);
  waitpid(child_, nullptr, 0);
}

void RunningTool::sendSignal(int signalNumber) { kill(child_, signalNumber); }

ToolRun RunningTool::finish() {
  int status = 0;
  waitpid(child_, &status, 0);
  child_ = -1;
  // Example: a child ended by SIGTERM, signal 15, gives 143.
  int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return {exitCode, fileContents(streams_->path("out")), fileContents(streams_->path("err"))};
}

ToolRun runQpxhost(const std::vector<std::string>& arguments, const std::string& workingFolder) {
  return RunningTool(arguments, workingFolder).finish();
}

ToolRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& workingFolder) {
  return RunningTool(program, arguments, workingFolder).finish();
}

std::string modulePath(const std::string& fileName) { return pathBesideExecutable(fileName); }

ScratchFolder::ScratchFolder() {
  // mkdtemp replaces XXXXXX with a unique suffix and creates the folder.
  std::string pattern = (std::filesystem::temp_directory_path() / "qpxhost-test.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder");
  root_ = pattern;
}

ScratchFolder::~ScratchFolder() { std::filesystem::remove_all(root_); }

std::vector<std::string> ScratchFolder::names() const {
  std::vector<std::string> names;
  // Directory iteration order is unspecified, which is why the names are sorted.
  for (const auto& entry : std::filesystem::directory_iterator(root_)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::string fileContents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

void writeFileContents(const std::string& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

bool fileExists(const std::string& path) { return std::filesystem::exists(path); }
