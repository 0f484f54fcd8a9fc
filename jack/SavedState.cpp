#include "jack/SavedState.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "commandline/Choices.h"

namespace {

constexpr const char* programKey = "program";
constexpr const char* endLine = "end";
constexpr const char* folderName = "dravenhol";

// The shortest text that reads back as the same float.
std::string numberText(float value) {
  char text[32];
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

template <typename Number>
bool parseNumber(const std::string& text, Number& value) {
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  return !text.empty() && error == std::errc() && stop == end;
}

int32_t parameterNamed(const std::string& name) {
  for (int32_t i = 0; i < ParamCount; ++i) {
    if (sameIgnoringCase(name, parameterTable[i].name)) return i;
  }
  return -1;
}

// Reads one "NAME = VALUE" line into the state; false, with the reason, for anything else.
bool readLine(const std::string& key, const std::string& value, SavedState& saved, bool (&seen)[ParamCount + 1],
              std::string& why) {
  if (sameIgnoringCase(key, programKey)) {
    if (!parseNumber(value, saved.program) || saved.program < 0 || saved.program >= factoryProgramCount) {
      why = "the program \"" + value + "\" is not 0 to " + std::to_string(factoryProgramCount - 1);
      return false;
    }
    seen[ParamCount] = true;
    return true;
  }
  int32_t index = parameterNamed(key);
  if (index < 0) {
    why = "there is no parameter \"" + key + "\"";
    return false;
  }
  float number = 0.0f;
  if (!parseNumber(value, number) || !std::isfinite(number) || number < 0.0f || number > 1.0f) {
    why = key + "'s value \"" + value + "\" is not a number from 0 to 1";
    return false;
  }
  saved.values[index] = number;
  seen[index] = true;
  return true;
}

std::string configFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return config;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config";
  return "";
}

bool makeFolder(const std::string& path) { return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST; }

bool writeWhole(int file, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t written = write(file, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

SavedState captureState(const EffectState& state) {
  SavedState saved;
  saved.program = state.program();
  state.readValues(saved.values);
  return saved;
}

void restoreState(EffectState& state, const SavedState& saved) {
  state.selectProgram(saved.program);
  for (int32_t i = 0; i < ParamCount; ++i) state.setFromHost(i, saved.values[i]);
}

std::string formatState(const SavedState& saved) {
  std::string text =
      "# Dravenhol's state, written when it quits and read when it starts: the program and its values\n"
      "# (each 0 to 1; after the # what the panel shows).\n";
  text += std::string(programKey) + " = " + std::to_string(saved.program) + "  # " + factoryPrograms[saved.program].name + "\n";
  bool syncOn = isOn(saved.values[ParamSync]);
  for (int32_t i = 0; i < ParamCount; ++i) {
    char readout[valueTextCapacity];
    formatDisplayValue(i, saved.values[i], syncOn, readout, sizeof readout);
    text += std::string(parameterTable[i].name) + " = " + numberText(saved.values[i]) + "  # " + readout + "\n";
  }
  return text + endLine + "\n";
}

std::optional<SavedState> parseState(const std::string& text, std::string& why) {
  SavedState saved;
  bool seen[ParamCount + 1] = {};
  bool ended = false;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::string content = trimmed(line.substr(0, line.find('#')));
    if (content.empty()) continue;
    if (ended) {
      why = "line " + std::to_string(number) + ": something after the end";
      return std::nullopt;
    }
    if (content == endLine) {
      ended = true;
      continue;
    }
    size_t equals = content.find('=');
    if (equals == std::string::npos) {
      why = "line " + std::to_string(number) + ": \"" + content + "\" is no NAME = VALUE";
      return std::nullopt;
    }
    std::string reason;
    if (!readLine(trimmed(content.substr(0, equals)), trimmed(content.substr(equals + 1)), saved, seen, reason)) {
      why = "line " + std::to_string(number) + ": " + reason;
      return std::nullopt;
    }
  }
  if (!ended) {
    why = "it ends before its last line: cut short";
    return std::nullopt;
  }
  for (int32_t i = 0; i <= ParamCount; ++i) {
    if (!seen[i]) {
      why = std::string("it has no ") + (i < ParamCount ? parameterTable[i].name : programKey);
      return std::nullopt;
    }
  }
  return saved;
}

std::string stateFilePath(const std::string& clientName) {
  std::string config = configFolder();
  return config.empty() ? "" : config + "/" + folderName + "/" + clientName + ".state";
}

bool writeStateFile(const std::string& path, const SavedState& saved, std::string& why) {
  size_t slash = path.rfind('/');
  std::string folder = path.substr(0, slash);
  if (!makeFolder(folder.substr(0, folder.rfind('/'))) || !makeFolder(folder)) {
    why = "cannot make " + folder + ": " + std::strerror(errno);
    return false;
  }
  std::string fresh = path + ".new";
  int file = open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (file < 0) {
    why = "cannot write " + fresh + ": " + std::strerror(errno);
    return false;
  }
  bool written = writeWhole(file, formatState(saved)) && fsync(file) == 0;
  int error = errno;
  close(file);
  if (!written || rename(fresh.c_str(), path.c_str()) != 0) {
    why = "cannot write " + path + ": " + std::strerror(written ? errno : error);
    unlink(fresh.c_str());
    return false;
  }
  return true;
}

std::optional<SavedState> readStateFile(const std::string& path, std::string& why) {
  why.clear();
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  std::string reason;
  std::optional<SavedState> saved = parseState(text.str(), reason);
  if (!saved) why = path + ": " + reason;
  return saved;
}
