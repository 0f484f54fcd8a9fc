/*
 * Keeps the effect's programs between runs as a text file a user can edit. captureState and
 * restoreState copy between EffectState and SavedState. formatState writes the text, and
 * parseState reads it back line by line into a Reading, which tracks which sections and values
 * appeared; completed() then checks that nothing is missing. writeStateFile and readStateFile add
 * the file handling: a path under the user's config folder, a write to a side file that is flushed
 * and renamed over the old one, and a read that tells a missing file from a bad one.
 */
#include "jack/SavedState.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "commandline/Choices.h"
#include "core/Identity.h"

namespace {

constexpr const char* programKey = "program";
constexpr const char* endLine = "end";

// The shortest text that reads back as the same float.
std::string numberText(float value) {
  char text[32];
  // to_chars without a precision gives the shortest form that reads back exactly, e.g. 0.5 as
  // "0.5" and 1 as "1".
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

template <typename Number>
bool parseNumber(const std::string& text, Number& value) {
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  // Empty text fails, and so does text with anything after the number: "0.5x" stops before the x
  // and is rejected rather than read as 0.5.
  return !text.empty() && error == std::errc() && stop == end;
}

int32_t parameterNamed(const std::string& name) {
  // Names match ignoring case, so "feedback = 1" reads like "Feedback = 1"; -1 means no parameter
  // has the name.
  for (int32_t i = 0; i < ParamCount; ++i) {
    if (sameIgnoringCase(name, parameterTable[i].name)) return i;
  }
  return -1;
}

// Where a file's lines land while it is read: the values before any section (the first version's
// file, whose values are the current program's) and each section's, with what each one named.
struct Reading {
  // One past the last program, so the extra row of valueSeen records values that appear outside
  // any section.
  static constexpr int32_t loose = factoryProgramCount;

  SavedState saved;
  SavedProgram looseValues;
  bool programSeen = false;
  int32_t section = loose;
  bool sectionSeen[factoryProgramCount] = {};
  bool valueSeen[factoryProgramCount + 1][ParamCount] = {};

  SavedProgram& target() { return section == loose ? looseValues : saved.programs[section]; }
  bool anySection() const {
    for (bool seen : sectionSeen) {
      if (seen) return true;
    }
    return false;
  }
  bool anyLooseValue() const {
    for (bool seen : valueSeen[loose]) {
      if (seen) return true;
    }
    return false;
  }
};

std::string programRange() { return "0 to " + std::to_string(factoryProgramCount - 1); }

// Reads a section's head, "[N] NAME"; false, with the reason, for anything else.
bool readSectionHead(const std::string& line, Reading& reading, std::string& why) {
  size_t close = line.find(']');
  int32_t program = -1;
  // The text between '[' and ']' is the number, trimmed, so "[ 3 ] Name" gives "3"; a line without
  // ']' gives an empty number, which parseNumber rejects.
  std::string number = close == std::string::npos ? "" : trimmed(line.substr(1, close - 1));
  if (!parseNumber(number, program) || program < 0 || program >= factoryProgramCount) {
    why = "\"" + line + "\" names no program " + programRange();
    return false;
  }
  if (reading.sectionSeen[program]) {
    why = "program " + number + " twice";
    return false;
  }
  // Loose values followed by a section would mix the first version's layout with sections, which
  // is refused.
  if (reading.anyLooseValue()) {
    why = "a program's section after values outside one";
    return false;
  }
  reading.sectionSeen[program] = true;
  reading.section = program;
  // The name is whatever follows ']', trimmed and cut to longestProgramName characters; it may be
  // empty.
  reading.saved.programs[program].name = trimmed(line.substr(close + 1)).substr(0, EffectState::longestProgramName);
  return true;
}

// Reads one "NAME = VALUE" line; false, with the reason, for anything else.
bool readLine(const std::string& key, const std::string& value, Reading& reading, std::string& why) {
  if (sameIgnoringCase(key, programKey)) {
    // Read straight into saved.program, so a later "program" line overrides an earlier one.
    int32_t& program = reading.saved.program;
    if (!parseNumber(value, program) || program < 0 || program >= factoryProgramCount) {
      why = "the program \"" + value + "\" is not " + programRange();
      return false;
    }
    reading.programSeen = true;
    return true;
  }
  int32_t index = parameterNamed(key);
  if (index < 0) {
    why = "there is no parameter \"" + key + "\"";
    return false;
  }
  float number = 0.0f;
  // Values are stored as 0 to 1, so NaN, infinity and out-of-range numbers such as 1.5 are
  // refused.
  if (!parseNumber(value, number) || !std::isfinite(number) || number < 0.0f || number > 1.0f) {
    why = key + "'s value \"" + value + "\" is not a number from 0 to 1";
    return false;
  }
  reading.target().values[index] = number;
  // A repeated parameter overwrites the earlier value; valueSeen only records that the parameter
  // appeared.
  reading.valueSeen[reading.section][index] = true;
  return true;
}

bool hasEveryValue(const bool (&seen)[ParamCount], const std::string& whose, std::string& why) {
  for (int32_t i = 0; i < ParamCount; ++i) {
    if (!seen[i]) {
      why = whose + " has no " + parameterTable[i].name;
      return false;
    }
  }
  return true;
}

// What a whole file has read: every section with every value, or the first version's values
// without sections; nothing, with the reason, when something is missing.
std::optional<SavedState> completed(Reading& reading, std::string& why) {
  if (!reading.programSeen) {
    why = std::string("it has no ") + programKey;
    return std::nullopt;
  }
  if (!reading.anySection()) {
    // For a first-version file, every parameter must appear loose. Those values then replace the
    // current program's, and the other programs keep the factory values set by SavedState().
    if (!hasEveryValue(reading.valueSeen[Reading::loose], "it", why)) return std::nullopt;
    const float(&values)[ParamCount] = reading.looseValues.values;
    std::copy(std::begin(values), std::end(values), reading.saved.programs[reading.saved.program].values);
    return reading.saved;
  }
  // With sections, every program needs its section and every parameter. The first gap found is
  // reported, e.g. "it has no program 4".
  for (int32_t p = 0; p < factoryProgramCount; ++p) {
    if (!reading.sectionSeen[p]) {
      why = "it has no program " + std::to_string(p);
      return std::nullopt;
    }
    if (!hasEveryValue(reading.valueSeen[p], "program " + std::to_string(p), why)) return std::nullopt;
  }
  return reading.saved;
}

std::string configFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // XDG_CONFIG_HOME counts only as an absolute path. Otherwise HOME/.config is used, or nothing
  // when HOME is unset or empty.
  if (config != nullptr && config[0] == '/') return config;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config";
  return "";
}

// A name as one line of the file: a host may have given it any bytes.
std::string oneLine(std::string name) {
  for (char& c : name) {
    // Control characters, newline included, become spaces, so a name cannot start a new line that
    // would be read as a key.
    if (static_cast<unsigned char>(c) < ' ') c = ' ';
  }
  return name;
}

// A folder that already exists counts as made.
bool makeFolder(const std::string& path) { return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST; }

bool writeWhole(int file, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t written = write(file, text.data() + done, text.size() - done);
    // A write interrupted by a signal is retried, and a short write continues where it stopped;
    // zero or any other error gives up.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

SavedState::SavedState() {
  for (int32_t p = 0; p < factoryProgramCount; ++p) {
    programs[p].name = factoryPrograms[p].name;
    std::copy(std::begin(factoryPrograms[p].values), std::end(factoryPrograms[p].values), programs[p].values);
  }
}

SavedState captureState(const EffectState& state) {
  SavedState saved;
  saved.program = state.program();
  for (int32_t p = 0; p < factoryProgramCount; ++p) {
    saved.programs[p].name = state.programName(p);
    state.readValues(p, saved.programs[p].values);
  }
  return saved;
}

void restoreState(EffectState& state, const SavedState& saved) {
  for (int32_t p = 0; p < factoryProgramCount; ++p) {
    state.restoreProgram(p, saved.programs[p].values, saved.programs[p].name.c_str());
  }
  state.selectProgram(saved.program);
}

std::string formatState(const SavedState& saved) {
  std::string text =
      "# Dravenhol's state, written when it quits and read when it starts: the current program, then\n"
      "# each program's name and values (each 0 to 1; after the # what the panel shows).\n";
  // E.g. current program 3 gives "program = 3  # " and its name. The part after '#' is dropped
  // when the line is read back.
  text += std::string(programKey) + " = " + std::to_string(saved.program) + "  # " + oneLine(saved.current().name) + "\n";
  for (int32_t p = 0; p < factoryProgramCount; ++p) {
    const SavedProgram& program = saved.programs[p];
    text += "\n[" + std::to_string(p) + "] " + oneLine(program.name) + "\n";
    // Read once per program from that program's own values and handed to formatDisplayValue for
    // each readout.
    bool syncOn = isOn(program.values[ParamSync]);
    for (int32_t i = 0; i < ParamCount; ++i) {
      char readout[valueTextCapacity];
      formatDisplayValue(i, program.values[i], syncOn, readout, sizeof readout);
      text += std::string(parameterTable[i].name) + " = " + numberText(program.values[i]) + "  # " + readout + "\n";
    }
  }
  return text + endLine + "\n";
}

std::optional<SavedState> parseState(const std::string& text, std::string& why) {
  Reading reading;
  bool ended = false;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    // A section's head is read whole: a name may hold a '#'.
    bool head = trimmed(line).rfind('[', 0) == 0;
    // On other lines, everything from the first '#' is a comment, so "Tone = 0.5  # 50%" reads as
    // "Tone = 0.5".
    std::string content = trimmed(head ? line : line.substr(0, line.find('#')));
    if (content.empty()) continue;
    std::string reason;
    // After "end", only blank or comment-only lines may follow, because those are skipped above.
    if (ended) {
      reason = "something after the end";
    } else if (content == endLine) {
      ended = true;
    } else if (head) {
      // The reason left by readSectionHead or readLine decides failure below; their return values
      // are not looked at.
      readSectionHead(content, reading, reason);
    } else if (content.find('=') == std::string::npos) {
      reason = "\"" + content + "\" is no NAME = VALUE";
    } else {
      size_t equals = content.find('=');
      readLine(trimmed(content.substr(0, equals)), trimmed(content.substr(equals + 1)), reading, reason);
    }
    if (!reason.empty()) {
      // Numbers count from 1 and include blank and comment lines, so they match the line numbers
      // an editor shows.
      why = "line " + std::to_string(number) + ": " + reason;
      return std::nullopt;
    }
  }
  // Checked after the loop, so a file whose lines are all well formed but that lacks "end" still
  // counts as cut short.
  if (!ended) {
    why = "it ends before its last line: cut short";
    return std::nullopt;
  }
  return completed(reading, why);
}

std::string stateFilePath(const std::string& clientName) {
  std::string config = configFolder();
  // E.g. config folder /c and client name fx give /c, then the application name as a folder, then
  // fx.state.
  return config.empty() ? "" : config + "/" + applicationName + "/" + clientName + ".state";
}

bool writeStateFile(const std::string& path, const SavedState& saved, std::string& why) {
  size_t slash = path.rfind('/');
  // The state's folder and its parent are made in turn, since mkdir makes one level and the config
  // folder itself may not exist yet.
  std::string folder = path.substr(0, slash);
  if (!makeFolder(folder.substr(0, folder.rfind('/'))) || !makeFolder(folder)) {
    why = "cannot make " + folder + ": " + std::strerror(errno);
    return false;
  }
  std::string fresh = path + ".new";
  // O_TRUNC discards any side file left behind by an earlier failed write.
  int file = open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (file < 0) {
    why = "cannot write " + fresh + ": " + std::strerror(errno);
    return false;
  }
  bool written = writeWhole(file, formatState(saved)) && fsync(file) == 0;
  // errno is saved before close() can change it, so the reason names the failed write or fsync.
  int error = errno;
  close(file);
  if (!written || rename(fresh.c_str(), path.c_str()) != 0) {
    // When writing failed, the saved error is reported; when only the rename failed, its own errno
    // is.
    why = "cannot write " + path + ": " + std::strerror(written ? errno : error);
    // On any failure the side file is removed and the old state file stays as it was.
    unlink(fresh.c_str());
    return false;
  }
  return true;
}

std::optional<SavedState> readStateFile(const std::string& path, std::string& why) {
  why.clear();
  std::ifstream file(path, std::ios::binary);
  // A file that cannot be opened returns nothing with why left empty, the same as no file.
  if (!file) return std::nullopt;
  std::ostringstream text;
  // The whole file is read at once, in binary mode so no newline translation happens; parseState
  // splits the lines.
  text << file.rdbuf();
  std::string reason;
  std::optional<SavedState> saved = parseState(text.str(), reason);
  if (!saved) why = path + ": " + reason;
  return saved;
}
