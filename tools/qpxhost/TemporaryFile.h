#pragma once
#include <string>

// A file made under a fresh name from a pattern ending in XXXXXX, removed again by its destructor
// unless it was released, and also when SIGINT, SIGTERM, SIGHUP or SIGPIPE ends the process first
// (the signal then ends it as it would have). One such file exists at a time.
class TemporaryFile {
 public:
  // Throws ToolError, naming `purpose`, when the file cannot be made.
  TemporaryFile(const std::string& pattern, const std::string& purpose);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::string& path() const { return path_; }
  // The open descriptor; whoever takes it closes it.
  int takeDescriptor();
  // The file moved away or was removed by its owner: nothing is left to remove.
  void release();

 private:
  std::string path_;
  int descriptor_ = -1;
};
