#include "PendingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "commandline/ToolError.h"

namespace {

constexpr int symbolicLinkHops = 40;

std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string baseNameOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a chain of symbolic links names, whether or not it exists yet: replacing the link itself
// would cut it from the file the user keeps linked there.
std::string linkTarget(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < symbolicLinkHops; ++hop) {
    std::error_code error;
    if (!std::filesystem::is_symlink(current, error)) return current;
    std::string target = std::filesystem::read_symlink(current, error).string();
    if (error) throw ToolError("cannot write " + path + ": " + error.message());
    current = !target.empty() && target.front() == '/' ? target : folderOf(current) + target;
  }
  throw ToolError("cannot write " + path + ": " + strerror(ELOOP));
}

// What stands at OUT's place; throws for a folder, which nothing is written over.
bool statusOf(const std::string& path, struct stat& status) {
  if (stat(path.c_str(), &status) != 0) return false;
  if (S_ISDIR(status.st_mode)) throw ToolError("cannot write " + path + ": it is a folder");
  return true;
}

bool inGroup(gid_t group) {
  if (group == getegid()) return true;
  int count = getgroups(0, nullptr);
  std::vector<gid_t> groups(static_cast<size_t>(std::max(count, 0)));
  count = getgroups(count, groups.data());
  return count > 0 && std::find(groups.begin(), groups.begin() + count, group) != groups.begin() + count;
}

// The file's own permission bits for this user decide, besides access(): root, whom access() lets
// write anything, must still not replace a file its owner made read-only.
void checkMayWrite(const std::string& path, const std::string& file, const struct stat& status) {
  bool own = status.st_uid == geteuid();
  mode_t bit = own ? S_IWUSR : (inGroup(status.st_gid) ? S_IWGRP : S_IWOTH);
  if ((status.st_mode & bit) != 0 && access(file.c_str(), W_OK) == 0) return;
  throw ToolError("cannot write " + path + ": " + strerror(EACCES) +
                  (own ? "; the file is read-only" : "; the file belongs to another user"));
}

// A replaced file keeps who may read and write it.
void keepPermissionsOf(const std::string& path, const std::string& replacement) {
  struct stat status {};
  if (stat(path.c_str(), &status) == 0) chmod(replacement.c_str(), status.st_mode & 07777);
}

std::string temporaryFolder() { return std::filesystem::temp_directory_path().string() + "/"; }

// Writes the temporary file into `out`, which it closes unless it is standard output.
void copyInto(const std::string& source, const std::string& path, int out) {
  int in = open(source.c_str(), O_RDONLY);
  std::string failure = in < 0 || out < 0 ? strerror(errno) : "";
  char buffer[1 << 16];
  for (ssize_t count; failure.empty() && (count = read(in, buffer, sizeof buffer)) != 0;) {
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) failure = strerror(errno);
    for (ssize_t done = 0; failure.empty() && done < count;) {
      ssize_t written = ::write(out, buffer + done, static_cast<size_t>(count - done));
      if (written < 0 && errno != EINTR) failure = strerror(errno);
      if (written > 0) done += written;
    }
  }
  if (in >= 0) close(in);
  if (out >= 0 && out != STDOUT_FILENO && close(out) != 0 && failure.empty()) failure = strerror(errno);
  if (!failure.empty()) throw ToolError("cannot write " + path + ": " + failure);
}

}  // namespace

bool isStandardStream(const std::string& path) { return path == "-"; }

std::string outputName(const std::string& path) { return isStandardStream(path) ? "standard output" : path; }

bool isStream(const std::string& path) {
  struct stat status {};
  return isStandardStream(path) || (statusOf(path, status) && !S_ISREG(status.st_mode));
}

PendingFile::PendingFile(const std::string& path) : path_(path) {
  std::string folder = temporaryFolder();
  struct stat status {};
  if (isStandardStream(path)) {
    placing_ = Placing::StandardOutput;
  } else if (isStream(path)) {
    placing_ = Placing::WriteInto;
  } else {
    destination_ = linkTarget(path);
    bool exists = statusOf(destination_, status);
    if (exists) checkMayWrite(path, destination_, status);
    // A rename would make another user's file the writer's own.
    if (exists && status.st_uid != geteuid()) {
      placing_ = Placing::WriteInto;
    } else {
      folder = folderOf(destination_);
    }
  }
  std::string name = baseNameOf(destination_.empty() ? path : destination_);
  temporary_ = std::make_unique<TemporaryFile>(folder + "." + name + ".XXXXXX", path);
  if (placing_ == Placing::Replace) keepPermissionsOf(destination_, temporary_->path());
}

void PendingFile::commit() {
  switch (placing_) {
    case Placing::StandardOutput: copyInto(temporary_->path(), outputName(path_), STDOUT_FILENO); return;
    case Placing::WriteInto: {
      int out = open(path_.c_str(), O_WRONLY | O_TRUNC);
      if (out < 0) throw ToolError("cannot write " + path_ + ": " + strerror(errno));
      copyInto(temporary_->path(), path_, out);
      return;  // the temporary file goes with its owner
    }
    case Placing::Replace: break;
  }
  if (rename(temporary_->path().c_str(), destination_.c_str()) != 0) {
    throw ToolError("cannot write " + path_ + ": " + strerror(errno));
  }
  temporary_->release();
}

void refuseToOverwrite(const std::string& outputPath, const std::string& keptPath, const std::string& what) {
  if (isStandardStream(outputPath) || isStandardStream(keptPath)) return;
  struct stat output {}, kept {};
  if (stat(outputPath.c_str(), &output) != 0 || stat(keptPath.c_str(), &kept) != 0) return;
  if (!S_ISREG(output.st_mode) || output.st_dev != kept.st_dev || output.st_ino != kept.st_ino) return;
  throw ToolError("cannot write " + outputPath + ": it would overwrite " + what + " " + keptPath);
}
