/*
 * Turns command-line text into a program or parameter position: a program argument made only of
 * digits is taken as an index, any other text as a name, and names match by sameIgnoringCase
 * through positionOf, which returns the first match. Each refusal lists every valid choice in its
 * message.
 */
#include "commandline/Choices.h"

#include <algorithm>
#include <cctype>

#include "commandline/ToolError.h"

namespace {

// Digits only, with no sign or spaces, so "-1" or " 2" is looked up as a name instead.
bool isIndex(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

std::string quotedList(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "\"" : ", \"") + name + "\"";
  return list;
}

// The position of `name` in `names`, ignoring case; -1 for none.
int32_t positionOf(const std::vector<std::string>& names, const std::string& name) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (sameIgnoringCase(names[i], name)) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace

std::string trimmed(const std::string& text) {
  auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
  auto first = std::find_if_not(text.begin(), text.end(), isSpace);
  // base() turns the reverse hit into one past the last non-space; for empty or all-space text
  // first is end and last is begin, so the result is empty.
  auto last = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
  return first < last ? std::string(first, last) : std::string();
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::pair<std::string, std::string> splitAssignment(const std::string& text, const std::string& option) {
  size_t equals = text.find('=');
  // equals == 0 refuses an empty name such as "=5"; an empty value such as "Gain=" passes.
  if (equals == std::string::npos || equals == 0) {
    throw UsageError(option + " expects NAME=VALUE, got '" + text + "'");
  }
  return {text.substr(0, equals), text.substr(equals + 1)};
}

int32_t chooseProgram(const std::vector<std::string>& names, const std::string& indexOrName) {
  auto count = static_cast<int64_t>(names.size());
  if (isIndex(indexOrName)) {
    // Fewer than ten digits keeps std::stol within range; leading zeros count as digits, so
    // "0000000001" is refused while "01" picks program 1.
    if (indexOrName.size() < 10 && std::stol(indexOrName) < count) return static_cast<int32_t>(std::stol(indexOrName));
    throw ToolError("unknown program " + indexOrName + ": the programs are 0 to " + std::to_string(count - 1));
  }
  int32_t found = positionOf(names, indexOrName);
  if (found < 0) throw ToolError("unknown program \"" + indexOrName + "\"; the programs are " + quotedList(names));
  return found;
}

int32_t chooseParameter(const std::vector<std::string>& names, const std::string& name) {
  int32_t found = positionOf(names, name);
  if (found < 0) throw ToolError("unknown parameter \"" + name + "\"; the parameters are " + quotedList(names));
  return found;
}
