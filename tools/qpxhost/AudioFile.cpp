#include "AudioFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "OutputFormat.h"
#include "ToolError.h"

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

// A device, a pipe or a socket: something to write into, not a file to replace.
bool isSpecialFile(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return false;
  if (S_ISDIR(status.st_mode)) throw ToolError("cannot write " + path + ": it is a folder");
  return !S_ISREG(status.st_mode);
}

// A replaced file keeps who may read and write it.
void keepPermissionsOf(const std::string& path, int descriptor) {
  struct stat status {};
  if (stat(path.c_str(), &status) == 0) fchmod(descriptor, status.st_mode & 07777);
}

std::string temporaryFolder() { return std::filesystem::temp_directory_path().string() + "/"; }

void copyInto(const std::string& source, const std::string& path) {
  int in = open(source.c_str(), O_RDONLY);
  int out = open(path.c_str(), O_WRONLY);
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
  if (out >= 0 && close(out) != 0 && failure.empty()) failure = strerror(errno);
  if (!failure.empty()) throw ToolError("cannot write " + path + ": " + failure);
}

// libsndfile reports some refusals, such as FLAC's of samples out of its range, without an error code.
std::string writeFailure(SNDFILE* file) {
  return sf_error(file) != SF_ERR_NO_ERROR ? sf_strerror(file) : "the encoder did not take the samples";
}

}  // namespace

AudioReader::AudioReader(const std::string& path) : path_(path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) throw ToolError("cannot read " + path + ": " + strerror(errno));
  if (S_ISDIR(status.st_mode)) throw ToolError("cannot read " + path + ": it is a folder");
  file_ = sf_open(path.c_str(), SFM_READ, &info_);
  if (file_ == nullptr) throw ToolError("cannot read " + path + ": " + sf_strerror(nullptr));
}

AudioReader::~AudioReader() { sf_close(file_); }

int64_t AudioReader::read(float* interleaved, int64_t frames) {
  sf_count_t count = sf_readf_float(file_, interleaved, frames);
  if (count < frames && sf_error(file_) != SF_ERR_NO_ERROR) {
    throw ToolError("cannot read " + path_ + ": " + sf_strerror(file_));
  }
  return count;
}

PendingAudioFile::PendingAudioFile(const std::string& path, int format, int channels, int sampleRate)
    : path_(path) {
  SF_INFO info{};
  info.format = format;
  info.channels = channels;
  info.samplerate = sampleRate;
  if (!sf_format_check(&info)) {
    throw ToolError("cannot write " + describeFormat(format) + " with " + std::to_string(channels) + " channels to " +
                    path);
  }
  std::string folder = temporaryFolder();
  if (!isSpecialFile(path)) {
    destination_ = linkTarget(path);
    folder = folderOf(destination_);
  }
  std::string name = baseNameOf(destination_.empty() ? path : destination_);
  temporary_ = std::make_unique<TemporaryFile>(folder + "." + name + ".XXXXXX", path);
  int descriptor = temporary_->takeDescriptor();
  if (!destination_.empty()) keepPermissionsOf(destination_, descriptor);
  file_ = sf_open_fd(descriptor, SFM_WRITE, &info, SF_TRUE);
  if (file_ == nullptr) {
    close(descriptor);
    throw ToolError("cannot write " + path + ": " + sf_strerror(nullptr));
  }
}

PendingAudioFile::~PendingAudioFile() {
  if (file_ != nullptr) sf_close(file_);
}

void PendingAudioFile::write(const float* interleaved, int64_t frames) {
  if (sf_writef_float(file_, interleaved, frames) != frames) {
    throw ToolError("cannot write " + path_ + ": " + writeFailure(file_));
  }
}

void PendingAudioFile::commit() {
  int closeResult = sf_close(file_);
  file_ = nullptr;
  if (closeResult != 0) throw ToolError("cannot write " + path_ + ": " + sf_error_number(closeResult));
  if (destination_.empty()) {
    copyInto(temporary_->path(), path_);
    return;  // the temporary file goes with its owner
  }
  if (rename(temporary_->path().c_str(), destination_.c_str()) != 0) {
    throw ToolError("cannot write " + path_ + ": " + strerror(errno));
  }
  temporary_->release();
}
