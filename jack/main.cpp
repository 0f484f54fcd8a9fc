// dravenhol: the effect as a JACK application, with its panel in a window of its own.
#include <cstdio>
#include <exception>

#include "commandline/ToolError.h"
#include "core/Version.h"
#include "jack/Application.h"

namespace {

constexpr int failureExit = 1;
constexpr int usageExit = 2;

}  // namespace

int main(int argc, char** argv) {
  try {
    ApplicationOptions options = parseApplicationOptions(argc, argv);
    if (options.help) {
      std::fputs(jackHelpText, stdout);
      return 0;
    }
    if (options.version) {
      std::printf("dravenhol %s\n", versionText);
      return 0;
    }
    return runApplication(options);
  } catch (const UsageError& error) {
    std::fprintf(stderr, "dravenhol: %s\n", error.what());
    return usageExit;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "dravenhol: %s\n", error.what());
    return failureExit;
  }
}
