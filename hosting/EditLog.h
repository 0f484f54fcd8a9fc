#pragma once
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

// How a host program writes down the edit gestures and automation it heard, in order: "begin 0",
// "automate 0", "end 0". qpxhost's checks and the tests of edit gestures compare against these
// entries.
namespace edit_log {

constexpr const char* beginWord = "begin ";

inline std::string begin(int32_t index) { return beginWord + std::to_string(index); }
inline std::string automate(int32_t index) { return "automate " + std::to_string(index); }
inline std::string end(int32_t index) { return "end " + std::to_string(index); }

// The parameter a "begin" entry names; -1 for any other entry.
inline int32_t begun(const std::string& entry) {
  const std::string prefix = beginWord;
  if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0) return -1;
  for (size_t i = prefix.size(); i < entry.size(); i++) {
    if (!std::isdigit(static_cast<unsigned char>(entry[i]))) return -1;
  }
  return static_cast<int32_t>(std::atol(entry.c_str() + prefix.size()));
}

}  // namespace edit_log
