// qpxhost: loads a Qpx module the way a music host does, to render audio files through it, list
// what it offers, or put it through the checks a plug-in should pass before it ships.
#include <cstdio>
#include <exception>

#include "Arguments.h"
#include "Commands.h"
#include "commandline/ToolError.h"

namespace {

constexpr int failureExit = 1;
constexpr int usageExit = 2;

int runCommand(const Options& options) {
  switch (options.command) {
    case Command::Version: return runVersion(options);
    case Command::Info: return runInfo(options);
    case Command::Render: return runRender(options);
    case Command::Validate: return runValidate(options);
    case Command::Snapshot: return runSnapshot(options);
    case Command::Help: break;
  }
  fputs(helpText(options.helpTopic), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return runCommand(parseArguments(argc, argv));
  } catch (const UsageError& error) {
    fprintf(stderr, "qpxhost: %s\n", error.what());
    return usageExit;
  } catch (const std::exception& error) {
    fprintf(stderr, "qpxhost: %s\n", error.what());
    return failureExit;
  }
}
