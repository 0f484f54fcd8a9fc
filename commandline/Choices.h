#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// What the command-line programs share about naming things on the command line: a program by its
// index or name, a parameter by its name (both ignoring case), and NAME=VALUE assignments. Every
// refusal throws ToolError (UsageError for a malformed assignment) with a line a user can act on.

bool sameIgnoringCase(const std::string& a, const std::string& b);
// The text without the white space around it.
std::string trimmed(const std::string& text);

// Splits NAME=VALUE at the first '='; names may hold spaces and slashes ("Mono/Stereo").
std::pair<std::string, std::string> splitAssignment(const std::string& text, const std::string& option);

// The program `indexOrName` names among `names`: a whole number below their count, or a name.
int32_t chooseProgram(const std::vector<std::string>& names, const std::string& indexOrName);
// The parameter `name` names among `names`.
int32_t chooseParameter(const std::vector<std::string>& names, const std::string& name);
