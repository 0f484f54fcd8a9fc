#include "AudioFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "OutputFormat.h"
#include "ToolError.h"

namespace {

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
    : path_(path), pending_(path) {
  SF_INFO info{};
  info.format = format;
  info.channels = channels;
  info.samplerate = sampleRate;
  if (!sf_format_check(&info)) {
    throw ToolError("cannot write " + describeFormat(format) + " with " + std::to_string(channels) + " channels to " +
                    path);
  }
  int descriptor = pending_.takeDescriptor();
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
  pending_.commit();
}
