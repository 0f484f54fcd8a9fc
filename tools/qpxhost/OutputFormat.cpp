/*
 * Chooses the libsndfile format value for a render's output. knownContainers builds, on every
 * call, a list that maps extensions to container types: a few entries written here come first,
 * then libsndfile's table of major formats, and every lookup takes the first match.
 * chooseOutputFormat finds the container from the --format name or from OUT's extension. It then
 * pairs that container with a sample type that sf_format_check accepts for the channel count and
 * sample rate, or with 32-bit float when asked. Errors about names list every extension known.
 */
#include "OutputFormat.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "commandline/ToolError.h"

namespace {

struct Container {
  // findContainer lower-cases the name it looks for and then compares exactly, so an entry written
  // in capitals would never match.
  std::string extension;
  int major;
  int preferredSubtype;  // 0: none, the input's type decides
};

std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Names people give these files that libsndfile's table does not use (it calls Ogg files .oga and
// MPEG files .m1a), then libsndfile's own table; the first entry for an extension wins.
std::vector<Container> knownContainers() {
  std::vector<Container> containers = {
      {"ogg", SF_FORMAT_OGG, SF_FORMAT_VORBIS},          {"opus", SF_FORMAT_OGG, SF_FORMAT_OPUS},
      {"mp3", SF_FORMAT_MPEG, SF_FORMAT_MPEG_LAYER_III}, {"aif", SF_FORMAT_AIFF, 0},
      {"aifc", SF_FORMAT_AIFF, 0},
  };
  int count = 0;
  // If this query fails, count stays 0 and only the entries written above remain.
  sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof count);
  for (int i = 0; i < count; ++i) {
    SF_FORMAT_INFO info{};
    info.format = i;
    // Entries that libsndfile cannot describe, or that have no extension, are skipped.
    if (sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &info, sizeof info) != 0 || info.extension == nullptr) continue;
    // Masked to the container bits; a preferred subtype of 0 leaves the sample type to
    // chooseSubtype's later candidates.
    containers.push_back({info.extension, info.format & SF_FORMAT_TYPEMASK, 0});
  }
  return containers;
}

const Container* findContainer(const std::vector<Container>& containers, const std::string& extension) {
  std::string wanted = lowerCase(extension);
  for (const Container& container : containers) {
    if (container.extension == wanted) return &container;
  }
  return nullptr;
}

std::string extensionOf(const std::string& path) {
  // With no slash, find_last_of gives npos and npos + 1 wraps to 0, so the whole path is taken as
  // the name.
  std::string name = path.substr(path.find_last_of('/') + 1);
  size_t dot = name.find_last_of('.');
  // A dot at the start of the name, as in ".wav", marks a hidden name, not an extension. For
  // "out/take.flac" the result is "flac".
  return dot == std::string::npos || dot == 0 ? "" : name.substr(dot + 1);
}

std::string extensionList(const std::vector<Container>& containers) {
  std::vector<std::string> names;
  for (const Container& container : containers) {
    // An extension that appears twice, once written here and once from libsndfile, is listed only
    // once, at its first place.
    if (std::find(names.begin(), names.end(), container.extension) == names.end()) names.push_back(container.extension);
  }
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
  return list;
}

bool holds(int format, int channels, int sampleRate) {
  SF_INFO info{};
  info.format = format;
  info.channels = channels;
  info.samplerate = sampleRate;
  return sf_format_check(&info) != 0;
}

std::string majorName(int format) {
  SF_FORMAT_INFO info{};
  info.format = format & SF_FORMAT_TYPEMASK;
  // Falls back to a generic phrase so messages still read as sentences when libsndfile has no
  // name.
  if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) != 0 || info.name == nullptr) return "this format";
  return info.name;
}

// The container's own codec first, then the input's sample type, then the finest the container holds.
int chooseSubtype(const Container& container, int inputFormat, int channels, int sampleRate) {
  // The input's type can repeat a fixed candidate, which only costs a second check. For example, a
  // container with no codec of its own and 24-bit PCM input takes PCM_24 at the second candidate
  // if holds() accepts it. The lossy codecs come last, so that a lossless type is picked wherever
  // the container takes one.
  const int candidates[] = {container.preferredSubtype, inputFormat & SF_FORMAT_SUBMASK,
                            SF_FORMAT_PCM_24,           SF_FORMAT_PCM_16,
                            SF_FORMAT_FLOAT,            SF_FORMAT_VORBIS,
                            SF_FORMAT_OPUS,             SF_FORMAT_MPEG_LAYER_III};
  for (int subtype : candidates) {
    // A subtype of 0 is skipped, so a container without a preference goes straight to the input's
    // type.
    if (subtype != 0 && holds(container.major | subtype, channels, sampleRate)) return container.major | subtype;
  }
  throw ToolError("cannot write " + majorName(container.major) + " with " + std::to_string(channels) + " channels at " +
                  std::to_string(sampleRate) + " Hz");
}

const Container& containerNamed(const std::vector<Container>& containers, const std::string& formatName) {
  const Container* container = findContainer(containers, formatName);
  if (container == nullptr) {
    throw ToolError("unknown format '" + formatName + "'; qpxhost writes " + extensionList(containers));
  }
  return *container;
}

// A file named .xyz but holding WAV misleads whoever opens it later, so OUT's extension must name the
// format; a stream has no name to mislead by and gets WAV.
const Container& containerFor(const std::vector<Container>& containers, const std::string& outputPath, bool stream) {
  std::string extension = extensionOf(outputPath);
  const Container* container = findContainer(containers, extension);
  if (container != nullptr) return *container;
  // Only a stream whose name has no known extension falls back to WAV; a stream with a known
  // extension still uses that format.
  if (stream) return containerNamed(containers, "wav");
  std::string what = extension.empty() ? "has no extension" : "ends in ." + extension + ", which is no format qpxhost knows";
  throw ToolError("cannot tell the format of " + outputPath + ": it " + what + "; name one with --format or the extension (" +
                  extensionList(containers) + ")");
}

}  // namespace

int chooseOutputFormat(const std::string& outputPath, bool stream, const std::optional<std::string>& formatName,
                       bool floatSamples, int inputFormat, int channels, int sampleRate) {
  std::vector<Container> containers = knownContainers();
  // A --format name replaces the extension entirely, for files and streams alike.
  const Container& container =
      formatName ? containerNamed(containers, *formatName) : containerFor(containers, outputPath, stream);
  // With float samples no other candidate is tried: either the container takes float or the
  // command stops.
  if (!floatSamples) return chooseSubtype(container, inputFormat, channels, sampleRate);
  int format = container.major | SF_FORMAT_FLOAT;
  if (!holds(format, channels, sampleRate)) {
    throw ToolError(majorName(format) +
                    " files cannot hold 32-bit float samples; leave out --float or choose another format");
  }
  return format;
}

bool clipsAtFullScale(int format) {
  int subtype = format & SF_FORMAT_SUBMASK;
  // Every subtype other than the two float types counts as clipping, and that includes the lossy
  // codecs.
  return subtype != SF_FORMAT_FLOAT && subtype != SF_FORMAT_DOUBLE;
}

std::string describeFormat(int format) {
  SF_FORMAT_INFO info{};
  info.format = format & SF_FORMAT_SUBMASK;
  // When libsndfile has no name for the sample type, the text names only the container.
  bool named = sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) == 0 && info.name != nullptr;
  return majorName(format) + (named ? std::string(", ") + info.name : "");
}
