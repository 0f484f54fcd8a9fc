#include "AudioFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "OutputFormat.h"
#include "commandline/ToolError.h"

namespace {

// libsndfile reports some refusals, such as FLAC's of samples out of its range, without an error code.
std::string writeFailure(SNDFILE* file) {
  return sf_error(file) != SF_ERR_NO_ERROR ? sf_strerror(file) : "the encoder did not take the samples";
}

// Bytes a sample takes in the encodings whose frames all have one size; 0 for the others.
int bytesPerSample(int format) {
  switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW: return 1;
    case SF_FORMAT_PCM_16: return 2;
    case SF_FORMAT_PCM_24: return 3;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT: return 4;
    case SF_FORMAT_DOUBLE: return 8;
    default: return 0;
  }
}

// Writers that cannot go back to the header (into a pipe) leave a length from here up in it, sox
// this one and others the largest 32-bit numbers, meaning "unknown": such a file is whole.
constexpr uint32_t unknownLengthMarks = 0x7FFFF000;

// The frames a WAV file's data chunk declares; -1 when it declares no length it can be held to.
// libsndfile quietly reads only what a shorter file holds.
int64_t declaredFrames(SNDFILE* file, const SF_INFO& info) {
  int container = info.format & SF_FORMAT_TYPEMASK;
  int frameBytes = bytesPerSample(info.format) * info.channels;
  if ((container != SF_FORMAT_WAV && container != SF_FORMAT_WAVEX) || frameBytes <= 0) return -1;
  SF_CHUNK_INFO data{};
  std::memcpy(data.id, "data", 4);
  data.id_size = 4;
  SF_CHUNK_ITERATOR* chunk = sf_get_chunk_iterator(file, &data);
  if (chunk == nullptr || sf_get_chunk_size(chunk, &data) != SF_ERR_NO_ERROR) return -1;
  if (data.datalen >= unknownLengthMarks) return -1;
  return static_cast<int64_t>(data.datalen / static_cast<uint32_t>(frameBytes));
}

// Standard input when the path is "-"; libsndfile reads a pipe as it comes.
SNDFILE* openForReading(const std::string& path, SF_INFO& info) {
  if (isStandardStream(path)) return sf_open_fd(STDIN_FILENO, SFM_READ, &info, SF_FALSE);
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) throw ToolError("cannot read " + path + ": " + strerror(errno));
  if (S_ISDIR(status.st_mode)) throw ToolError("cannot read " + path + ": it is a folder");
  return sf_open(path.c_str(), SFM_READ, &info);
}

}  // namespace

AudioReader::AudioReader(const std::string& path) : path_(isStandardStream(path) ? "standard input" : path) {
  file_ = openForReading(path, info_);
  if (file_ == nullptr) throw ToolError("cannot read " + path_ + ": " + sf_strerror(nullptr));
  declaredFrames_ = declaredFrames(file_, info_);
  if (info_.frames < declaredFrames_) {
    ToolError cutShort = cutShortError(info_.frames);
    sf_close(file_);
    throw cutShort;
  }
}

AudioReader::~AudioReader() { sf_close(file_); }

int64_t AudioReader::read(float* interleaved, int64_t frames) {
  sf_count_t count = sf_readf_float(file_, interleaved, frames);
  if (count < frames && sf_error(file_) != SF_ERR_NO_ERROR) {
    throw ToolError("cannot read " + path_ + ": " + sf_strerror(file_));
  }
  framesRead_ += count;
  // Through a pipe the end of the audio shows only here.
  if (count < frames && framesRead_ < declaredFrames_) throw cutShortError(framesRead_);
  return count;
}

// Half a recording rendered as if it were the whole would pass for a finished render.
ToolError AudioReader::cutShortError(int64_t framesHeld) const {
  return ToolError("cannot read " + path_ + ": it holds " + std::to_string(framesHeld) + " of the " +
                   std::to_string(declaredFrames_) + " frames its header declares; the file was cut short");
}

PendingAudioFile::PendingAudioFile(const std::string& path, int format, int channels, int sampleRate)
    : path_(outputName(path)), pending_(path) {
  SF_INFO info{};
  info.format = format;
  info.channels = channels;
  info.samplerate = sampleRate;
  if (!sf_format_check(&info)) {
    throw ToolError("cannot write " + describeFormat(format) + " with " + std::to_string(channels) + " channels to " +
                    path_);
  }
  int descriptor = pending_.takeDescriptor();
  file_ = sf_open_fd(descriptor, SFM_WRITE, &info, SF_TRUE);
  if (file_ == nullptr) {
    close(descriptor);
    throw ToolError("cannot write " + path_ + ": " + sf_strerror(nullptr));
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
