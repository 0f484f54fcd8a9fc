/*
 * Reads the JACK application's command line into ApplicationOptions one word at a time and holds
 * the text printed for --help. Flags set booleans. Options with a value take the next word and
 * check it as it is read. An unknown word or a bad value stops parsing with a UsageError whose
 * one-line message names the problem.
 */
#include "jack/Options.h"

#include <charconv>

#include "commandline/Choices.h"
#include "commandline/ToolError.h"

const char* const jackHelpText =
    "usage: dravenhol [options]\n"
    "\n"
    "The Dravenhol effect as a JACK client: ports in_l, in_r, out_l and out_r, and its panel in a\n"
    "window. Keys in the window: Tab and Shift+Tab move through the controls, whose keys then turn\n"
    "and switch them (Escape lets go); with no control chosen, 0 to 8 choose that program, Page Up\n"
    "and Page Down the one before and after. On its MIDI input midi_in, Program Change 0 to 8 chooses\n"
    "the program and Control Change 20 to 28 set Feedback, Sharpness, Tone, Sync, Speed, Output Level,\n"
    "Mix Level, Enable Speed and Mono/Stereo (0 to 127 the whole range). Closing the window quits;\n"
    "every program's values and the current program are kept for the next start. Started by an NSM\n"
    "session manager (NSM_URL set), it takes the session's name and keeps its state in the session.\n"
    "\n"
    "  --connect              link the inputs and outputs to the system's capture and playback ports\n"
    "  --name NAME            the JACK client's name (default dravenhol); each name keeps its own state\n"
    "  --program N|NAME       program by index or name, as kept from the last run (or the factory's\n"
    "                         with --fresh)\n"
    "  --set NAME=TEXT        a parameter value as typed into a host, e.g. --set Feedback=40\n"
    "  --midi-channel N       take MIDI on channel N (1 to 16) only; omni, every channel, by default\n"
    "  --no-gui               run without a window, until SIGINT or SIGTERM\n"
    "  --fresh                start from the factory programs, not from the kept ones\n"
    "  --start-server         let JACK start a server when none is running\n"
    "  --version              the version\n"
    "  --help                 this help\n";

namespace {

constexpr int midiChannels = 16;

std::string valueOf(int argc, const char* const* argv, int& i) {
  // An option as the last word has no value to take. Otherwise i moves past the value, so the main
  // loop does not read the value as an option.
  if (i + 1 >= argc) throw UsageError(std::string(argv[i]) + " needs a value");
  return argv[++i];
}

// Channels are numbered 1 to 16 for a player, 0 to 15 on the wire.
int midiChannelOf(const std::string& text) {
  // "omni" maps to everyChannel, the same as leaving the option out.
  if (text == "omni") return everyChannel;
  int channel = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), channel);
  // from_chars must consume the whole text, so "3x" and "" fail, while "0" and "17" fail the range
  // check; "10" gives wire channel 9.
  if (error != std::errc() || end != text.data() + text.size() || channel < 1 || channel > midiChannels) {
    throw UsageError("--midi-channel takes 1 to 16 or omni, not \"" + text + "\"");
  }
  return channel - 1;
}

}  // namespace

ApplicationOptions parseApplicationOptions(int argc, const char* const* argv) {
  ApplicationOptions options;
  // A later flag or option overwrites an earlier one of the same kind, except --set, which
  // appends.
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
      // An empty value is refused; leaving --name out keeps applicationName.
      if (options.clientName.empty()) throw UsageError("--name needs a name");
    } else if (word == "--program") {
      // Kept as unchecked text, since it may be an index or a program name.
      options.program = valueOf(argc, argv, i);
    } else if (word == "--midi-channel") {
      options.midiChannel = midiChannelOf(valueOf(argc, argv, i));
    } else if (word == "--set") {
      // splitAssignment is given the option's name for its messages and turns NAME=TEXT into a
      // pair; pairs keep the order given.
      options.typedValues.push_back(splitAssignment(valueOf(argc, argv, i), "--set"));
    } else {
      // Any other word, positional ones included, is an error.
      throw UsageError("unknown argument " + word + " (see dravenhol --help)");
    }
  }
  return options;
}
