#include "jack/Options.h"

#include "Choices.h"
#include "ToolError.h"

const char* const jackHelpText =
    "usage: dravenhol [options]\n"
    "\n"
    "The Dravenhol effect as a JACK client: ports in_l, in_r, out_l and out_r, and its panel in a\n"
    "window. Keys in the window: 0 to 8 choose that program, Page Up and Page Down the one before\n"
    "and after. Closing the window quits; every program's values and the current program are kept\n"
    "for the next start.\n"
    "\n"
    "  --connect              link the inputs and outputs to the system's capture and playback ports\n"
    "  --name NAME            the JACK client's name (default dravenhol); each name keeps its own state\n"
    "  --program N|NAME       program by index or name, as kept from the last run (or the factory's\n"
    "                         with --fresh)\n"
    "  --set NAME=TEXT        a parameter value as typed into a host, e.g. --set Feedback=40\n"
    "  --no-gui               run without a window, until SIGINT or SIGTERM\n"
    "  --fresh                start from the factory programs, not from the kept ones\n"
    "  --start-server         let JACK start a server when none is running\n"
    "  --version              the version\n"
    "  --help                 this help\n";

namespace {

std::string valueOf(int argc, const char* const* argv, int& i) {
  if (i + 1 >= argc) throw UsageError(std::string(argv[i]) + " needs a value");
  return argv[++i];
}

}  // namespace

ApplicationOptions parseApplicationOptions(int argc, const char* const* argv) {
  ApplicationOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    if (word == "--help" || word == "-h") {
      options.help = true;
    } else if (word == "--version") {
      options.version = true;
    } else if (word == "--connect") {
      options.connect = true;
    } else if (word == "--no-gui") {
      options.noGui = true;
    } else if (word == "--fresh") {
      options.fresh = true;
    } else if (word == "--start-server") {
      options.startServer = true;
    } else if (word == "--name") {
      options.clientName = valueOf(argc, argv, i);
      if (options.clientName.empty()) throw UsageError("--name needs a name");
    } else if (word == "--program") {
      options.program = valueOf(argc, argv, i);
    } else if (word == "--set") {
      options.typedValues.push_back(splitAssignment(valueOf(argc, argv, i), "--set"));
    } else {
      throw UsageError("unknown argument " + word + " (see dravenhol --help)");
    }
  }
  return options;
}
