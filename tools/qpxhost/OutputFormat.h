#pragma once
#include <optional>
#include <string>

// The libsndfile format of a render's output. The container is the one `formatName` names, else
// the one OUT's extension names, else WAV when OUT is a `stream` (standard output, a pipe, a
// device); the samples keep the input's type where the container holds it (32-bit float with
// `floatSamples`). Throws ToolError, naming the formats it knows, for a format name or a file
// extension it does not know, and for float samples in a container without them.
int chooseOutputFormat(const std::string& outputPath, bool stream, const std::optional<std::string>& formatName,
                       bool floatSamples, int inputFormat, int channels, int sampleRate);

// Whether the format stores samples in a fixed range, beyond which they must be clipped: integers
// and the lossy codecs; float formats hold any finite sample.
bool clipsAtFullScale(int format);

// "FLAC (Free Lossless Audio Codec), Signed 16 bit PCM", for messages.
std::string describeFormat(int format);
