#pragma once
#include <memory>
#include <string>

#include "TemporaryFile.h"

// An output written under a temporary name, so that OUT changes only, and all at once, when everything
// was written. A regular file (or a new one) is replaced by a rename in its folder, through any
// symbolic links to the file they name, and keeps its permissions; a device or a pipe is written in
// place, in one go, at the commit. A write that fails or is interrupted leaves OUT as it was and no
// temporary file behind.
class PendingFile {
 public:
  explicit PendingFile(const std::string& path);

  // The temporary file's open descriptor; whoever takes it closes it before the commit.
  int takeDescriptor() { return temporary_->takeDescriptor(); }
  // Puts the temporary file in OUT's place.
  void commit();

 private:
  std::string path_;
  // The regular file the output replaces; empty when OUT is a device or a pipe.
  std::string destination_;
  std::unique_ptr<TemporaryFile> temporary_;
};

// Throws ToolError when OUT is the stored file at `keptPath` under any name (the same device and
// inode, so links are caught too); `what` names that file for the user, as in "the input".
void refuseToOverwrite(const std::string& outputPath, const std::string& keptPath, const std::string& what);
