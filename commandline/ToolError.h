#pragma once
#include <stdexcept>
#include <string>

// A failure the user can act on; main prints its text as the one line of the error report.
class ToolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A command line the tool cannot make sense of; reported like ToolError, with the usage exit code.
class UsageError : public ToolError {
 public:
  using ToolError::ToolError;
};
