#pragma once
#include <cstdint>
#include <string>

// How the tests of edit gestures write what a host heard, in order: "begin 0", "automate 0",
// "end 0". Every such test compares against these entries.
namespace edit_log {

inline std::string begin(int32_t index) { return "begin " + std::to_string(index); }
inline std::string automate(int32_t index) { return "automate " + std::to_string(index); }
inline std::string end(int32_t index) { return "end " + std::to_string(index); }

}  // namespace edit_log
