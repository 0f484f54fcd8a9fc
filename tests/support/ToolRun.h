#pragma once
#include <memory>
#include <string>
#include <vector>

struct ToolRun {
  int exitCode;
  std::string out;
  std::string err;
};

// Runs the qpxhost built beside the test program with these arguments, capturing both streams;
// in `workingFolder` when one is given.
ToolRun runQpxhost(const std::vector<std::string>& arguments, const std::string& workingFolder = "");
// Runs another program, found on the PATH unless the name has a '/', the same way.
ToolRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& workingFolder = "");

class ScratchFolder;

// A qpxhost (or another program) started in the background, for tests that act on it while it runs.
class RunningTool {
 public:
  explicit RunningTool(const std::vector<std::string>& arguments, const std::string& workingFolder = "");
  RunningTool(const std::string& program, const std::vector<std::string>& arguments,
              const std::string& workingFolder = "");
  ~RunningTool();
  RunningTool(const RunningTool&) = delete;
  RunningTool& operator=(const RunningTool&) = delete;

  void sendSignal(int signalNumber);
  // Waits for it to end; the exit code is 128 plus the signal's number when a signal ended it.
  ToolRun finish();

 private:
  std::unique_ptr<ScratchFolder> streams_;
  int child_ = -1;
};

// A module built beside the test program, by file name.
std::string modulePath(const std::string& fileName);

// A fresh folder for one test, removed again with the object.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  const std::string& root() const { return root_; }
  std::string path(const std::string& name) const { return root_ + "/" + name; }
  // Every file name in the folder, sorted.
  std::vector<std::string> names() const;

 private:
  std::string root_;
};

std::string fileContents(const std::string& path);
void writeFileContents(const std::string& path, const std::string& contents);
bool fileExists(const std::string& path);
