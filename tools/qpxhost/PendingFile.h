#pragma once
#include <memory>
#include <string>

#include "TemporaryFile.h"

// "-" as IN or OUT: standard input or output.
bool isStandardStream(const std::string& path);

// The name messages give OUT: "standard output" for "-".
std::string outputName(const std::string& path);

// Whether OUT is something written into rather than a file replaced: standard output, a device or a
// pipe (no file name to tell its format by).
bool isStream(const std::string& path);

// An output written under a temporary name, so that OUT changes only, and all at once, when everything
// was written. A regular file of the user's own (or a new one) is replaced by a rename in its folder,
// through any symbolic links to the file they name, and keeps its permissions; another user's file
// that the user may write keeps its owner, and is written into in place at the commit, as are
// standard output, a device or a pipe. An existing file whose permissions do not let the user write
// it is refused, even for root. A write that fails or is interrupted leaves OUT as it was and no
// temporary file behind.
class PendingFile {
 public:
  explicit PendingFile(const std::string& path);

  // The temporary file's open descriptor; whoever takes it closes it before the commit.
  int takeDescriptor() { return temporary_->takeDescriptor(); }
  // Puts the temporary file in OUT's place.
  void commit();

 private:
  enum class Placing { Replace, WriteInto, StandardOutput };

  std::string path_;
  Placing placing_ = Placing::Replace;
  // The regular file the output replaces, when it does.
  std::string destination_;
  std::unique_ptr<TemporaryFile> temporary_;
};

// Throws ToolError when OUT is the stored file at `keptPath` under any name (the same device and
// inode, so links are caught too); `what` names that file for the user, as in "the input".
void refuseToOverwrite(const std::string& outputPath, const std::string& keptPath, const std::string& what);
