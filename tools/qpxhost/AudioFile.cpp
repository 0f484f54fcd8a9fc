#include "AudioFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "OutputFormat.h"
#include "ToolError.h"

namespace {

std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string baseNameOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// libsndfile reports some refusals, such as FLAC's of samples out of its range, without an error code.
std::string writeFailure(SNDFILE* file) {
  return sf_error(file) != SF_ERR_NO_ERROR ? sf_strerror(file) : "the encoder did not take the samples";
}

// mkstemp creates files only its owner may read; the render should get the usual permissions.
void applyDefaultPermissions(int descriptor) {
  mode_t mask = umask(0);
  umask(mask);
  fchmod(descriptor, 0666 & ~mask);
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
  std::string pattern = folderOf(path) + "." + baseNameOf(path) + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int descriptor = mkstemp(name.data());
  if (descriptor < 0) throw ToolError("cannot write " + path + ": " + strerror(errno));
  temporaryPath_ = name.data();
  applyDefaultPermissions(descriptor);
  file_ = sf_open_fd(descriptor, SFM_WRITE, &info, SF_TRUE);
  if (file_ == nullptr) {
    std::string reason = sf_strerror(nullptr);
    close(descriptor);
    discard();
    throw ToolError("cannot write " + path + ": " + reason);
  }
}

PendingAudioFile::~PendingAudioFile() { discard(); }

void PendingAudioFile::write(const float* interleaved, int64_t frames) {
  if (sf_writef_float(file_, interleaved, frames) != frames) {
    throw ToolError("cannot write " + path_ + ": " + writeFailure(file_));
  }
}

void PendingAudioFile::commit() {
  int closeResult = sf_close(file_);
  file_ = nullptr;
  if (closeResult != 0) throw ToolError("cannot write " + path_ + ": " + sf_error_number(closeResult));
  if (rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
    throw ToolError("cannot write " + path_ + ": " + strerror(errno));
  }
  temporaryPath_.clear();
}

void PendingAudioFile::discard() {
  if (file_ != nullptr) sf_close(file_);
  file_ = nullptr;
  if (!temporaryPath_.empty()) unlink(temporaryPath_.c_str());
  temporaryPath_.clear();
}
