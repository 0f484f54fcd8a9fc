/*
 * Turns qpxhost's command line into Options. A help flag anywhere short-circuits to helpRequest,
 * which looks only for the command whose help is wanted. Otherwise operands and options are sorted
 * apart, each option is held back with its value as pending, and the command is read from the
 * first operand. Only then is each pending option checked against the command's bit in its rule
 * and applied, in the order given. Every rejection is a UsageError with a one-line reason.
 */
#include "Arguments.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>

#include "commandline/Choices.h"
#include "commandline/ToolError.h"

namespace {

constexpr const char* generalHelp =
    "usage: qpxhost [--module PATH] COMMAND [options]\n"
    "       qpxhost [--module PATH] --version\n"
    "       qpxhost [COMMAND] --help\n"
    "\n"
    "commands:\n"
    "  info                   the module's identity, version, programs and parameters\n"
    "  render IN OUT          renders an audio file through the effect\n"
    "  validate               the checks a module should pass before it ships\n"
    "  snapshot OUT.png       a picture of the module's editor\n"
    "\n"
    "  --module PATH          the module to load (default: Dravenhol, beside qpxhost or installed\n"
    "                         with it; a bare file name is looked for in the current folder)\n"
    "  --version              qpxhost's version and the module's\n"
    "\n"
    "qpxhost COMMAND --help lists that command's options.\n";

constexpr const char* infoHelp =
    "usage: qpxhost [--module PATH] info\n"
    "\n"
    "Lists the module's effect id, version, vendor, flags, channels, programs and parameters.\n";

constexpr const char* renderHelp =
    "usage: qpxhost [--module PATH] render IN OUT [options]\n"
    "\n"
    "Renders the audio file IN through the effect into OUT; - is standard input or output.\n"
    "OUT changes only when the render succeeds.\n"
    "\n"
    "  --program N|NAME       factory program by index or name\n"
    "  --set NAME=TEXT        a parameter value as typed into a host, e.g. --set Feedback=40; the\n"
    "                         render fails when the module reads the text otherwise\n"
    "  --lenient              render with such a value all the same, after a warning\n"
    "  --set-raw NAME=VALUE   a parameter's host value, 0 to 1\n"
    "  --automate NAME=A:B    host values ramped from A to B across the input\n"
    "  --block N              frames per processing call (default 512)\n"
    "  --bpm X                run a transport at X quarter notes per minute\n"
    "  --start-beat Q         the transport's position at the first frame, in quarter notes\n"
    "  --tail SECONDS         silence appended so the effect rings out\n"
    "  --format EXT           the output's file format by its usual extension (wav, flac, aiff,\n"
    "                         ogg, opus, mp3, caf, au, w64, rf64 ...); default: OUT's extension,\n"
    "                         WAV on standard output\n"
    "  --float                write 32-bit float samples instead of the input's sample format\n"
    "\n"
    "Integer outputs clip at full scale; the render reports how many samples it clipped.\n";

constexpr const char* validateHelp =
    "usage: qpxhost [--module PATH] validate [--seed N] [--editor-fuzz N]\n"
    "\n"
    "Prints one line per check and exits non-zero on any failure.\n"
    "\n"
    "  --seed N               the first seed of the random checks\n"
    "  --editor-fuzz N        also drive the editor with random host calls and user input, N\n"
    "                         seeds from --seed on, each in a process of its own\n";

constexpr const char* snapshotHelp =
    "usage: qpxhost [--module PATH] snapshot OUT.png [options]\n"
    "\n"
    "Opens the module's editor on an in-memory display and writes it as a PNG picture.\n"
    "\n"
    "  --program N|NAME       factory program by index or name\n"
    "  --set NAME=TEXT        a parameter value as typed into a host\n"
    "  --lenient              take a value the module reads otherwise, after a warning\n"
    "  --click X,Y            a left click at editor pixel X,Y before the picture is taken\n"
    "  --scale S              the screen density, in picture pixels per editor pixel: 1, 1.5, 2\n"
    "                         or 3 (another factor up to 8 is taken at the nearest of them)\n";

}  // namespace

const char* helpText(Command command) {
  switch (command) {
    case Command::Info: return infoHelp;
    case Command::Render: return renderHelp;
    case Command::Validate: return validateHelp;
    case Command::Snapshot: return snapshotHelp;
    // Help and Version have no help of their own and fall through to the general text.
    case Command::Help:
    case Command::Version: break;
  }
  return generalHelp;
}

namespace {

// There is one bit per command, so an option rule can list every command it applies to. ForAll is
// all five bits.
enum CommandMask : unsigned { ForInfo = 1, ForRender = 2, ForValidate = 4, ForSnapshot = 8, ForVersion = 16, ForAll = 31 };

unsigned maskOf(Command command) {
  switch (command) {
    case Command::Info: return ForInfo;
    case Command::Render: return ForRender;
    case Command::Validate: return ForValidate;
    case Command::Snapshot: return ForSnapshot;
    case Command::Version: return ForVersion;
    case Command::Help: return ForAll;
  }
  return ForAll;
}

double parseNumber(const std::string& text, const std::string& what) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  // from_chars must consume the whole text, so a leading '+', a space or a trailing unit fails. A
  // value too large for a double, such as 1e400, returns an error, and isfinite turns away "inf"
  // and "nan", which from_chars accepts.
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) {
    throw UsageError(what + ": '" + text + "' is not a number");
  }
  return value;
}

float parseUnitValue(const std::string& text, const std::string& what) {
  double value = parseNumber(text, what);
  // Both ends are allowed: 0 and 1 pass, and 1.01 fails.
  if (value < 0.0 || value > 1.0) throw UsageError(what + ": " + text + " is outside 0 to 1");
  return static_cast<float>(value);
}

int64_t parseWholeNumber(const std::string& text, const std::string& what, int64_t lowest, int64_t highest) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  // A fraction such as 1.5 stops the parse at the point and fails, and a number past int64_t fails
  // as not a whole number. The range check after this is inclusive.
  if (text.empty() || error != std::errc() || stop != end) {
    throw UsageError(what + ": '" + text + "' is not a whole number");
  }
  if (value < lowest || value > highest) {
    throw UsageError(what + ": " + text + " is outside " + std::to_string(lowest) + " to " + std::to_string(highest));
  }
  return value;
}

Ramp parseRamp(const std::string& text) {
  auto [name, range] = splitAssignment(text, "--automate");
  // The split is at the first colon, so a range of 0.2:0.8 ramps from 0.2 to 0.8. Text with a
  // second colon leaves TO not a number.
  size_t colon = range.find(':');
  if (colon == std::string::npos) throw UsageError("--automate expects NAME=FROM:TO, got '" + text + "'");
  std::string what = "--automate " + name;
  return {name, parseUnitValue(range.substr(0, colon), what), parseUnitValue(range.substr(colon + 1), what)};
}

Point parseClick(const std::string& text) {
  size_t comma = text.find(',');
  if (comma == std::string::npos) throw UsageError("--click expects X,Y, got '" + text + "'");
  // 2^15 is 32768, well within int32_t, so the casts below keep the value. X and Y are split at
  // the first comma.
  constexpr int64_t largest = 1 << 15;
  return {static_cast<int32_t>(parseWholeNumber(text.substr(0, comma), "--click", 0, largest)),
          static_cast<int32_t>(parseWholeNumber(text.substr(comma + 1), "--click", 0, largest))};
}

// Beyond this no screen is dense; a larger factor is a mistake, not a request for 3.
constexpr double largestScaleFactor = 8.0;

platform::DisplayScale parseScale(const std::string& text) {
  double factor = parseNumber(text, "--scale");
  // Zero and negatives are refused, and the message prints 8 by truncating largestScaleFactor. A
  // factor in range is mapped by nearestDisplayScale.
  if (factor <= 0.0 || factor > largestScaleFactor) {
    throw UsageError("--scale: " + text + " is outside 0 (excluded) to " + std::to_string(static_cast<int>(largestScaleFactor)));
  }
  return platform::nearestDisplayScale(factor);
}

struct OptionRule {
  const char* name;
  bool takesValue;
  // commands holds CommandMask bits; apply writes the value into Options and may throw UsageError.
  unsigned commands;
  std::function<void(Options&, const std::string&)> apply;
};

const std::vector<OptionRule>& optionRules() {
  // This function-local static is built once on first use; findOption and helpRequest both read
  // it.
  static const std::vector<OptionRule> rules = {
      {"--module", true, ForAll, [](Options& o, const std::string& v) { o.modulePath = v; }},
      {"--program", true, ForRender | ForSnapshot, [](Options& o, const std::string& v) { o.program = v; }},
      {"--set", true, ForRender | ForSnapshot,
       [](Options& o, const std::string& v) {
         auto [name, text] = splitAssignment(v, "--set");
         o.typedValues.push_back({name, text});
       }},
      {"--set-raw", true, ForRender,
       [](Options& o, const std::string& v) {
         auto [name, text] = splitAssignment(v, "--set-raw");
         o.rawValues.push_back({name, parseUnitValue(text, "--set-raw " + name)});
       }},
      {"--automate", true, ForRender, [](Options& o, const std::string& v) { o.ramps.push_back(parseRamp(v)); }},
      {"--block", true, ForRender,
       [](Options& o, const std::string& v) {
         // A block runs from 1 to 2^20 frames, that is 1048576.
         o.blockSize = static_cast<int32_t>(parseWholeNumber(v, "--block", 1, 1 << 20));
       }},
      {"--bpm", true, ForRender,
       [](Options& o, const std::string& v) {
         o.bpm = parseNumber(v, "--bpm");
         // parseNumber already refuses infinities, so only zero and negatives are left to check.
         if (*o.bpm <= 0.0) throw UsageError("--bpm: " + v + " is not a positive tempo");
       }},
      {"--start-beat", true, ForRender,
       [](Options& o, const std::string& v) { o.startBeat = parseNumber(v, "--start-beat"); }},
      {"--tail", true, ForRender,
       [](Options& o, const std::string& v) {
         o.tailSeconds = parseNumber(v, "--tail");
         if (o.tailSeconds < 0.0 || o.tailSeconds > 3600.0) throw UsageError("--tail: " + v + " is outside 0 to 3600 seconds");
       }},
      {"--format", true, ForRender, [](Options& o, const std::string& v) { o.outputFormat = v; }},
      {"--float", false, ForRender, [](Options& o, const std::string&) { o.floatOutput = true; }},
      {"--lenient", false, ForRender | ForSnapshot, [](Options& o, const std::string&) { o.lenient = true; }},
      {"--click", true, ForSnapshot, [](Options& o, const std::string& v) { o.clicks.push_back(parseClick(v)); }},
      {"--scale", true, ForSnapshot, [](Options& o, const std::string& v) { o.scale = parseScale(v); }},
      {"--seed", true, ForValidate,
       [](Options& o, const std::string& v) {
         // The range covers every uint32_t, so the cast loses nothing.
         o.seed = static_cast<uint32_t>(parseWholeNumber(v, "--seed", 0, std::numeric_limits<uint32_t>::max()));
       }},
      {"--editor-fuzz", true, ForValidate,
       [](Options& o, const std::string& v) {
         o.editorFuzzSeeds = static_cast<int32_t>(parseWholeNumber(v, "--editor-fuzz", 1, std::numeric_limits<int32_t>::max()));
       }},
  };
  return rules;
}

const OptionRule& findOption(const std::string& name) {
  for (const OptionRule& rule : optionRules()) {
    // Names must match in full, so --blo is unknown.
    if (name == rule.name) return rule;
  }
  throw UsageError("unknown option " + name + " (see qpxhost --help)");
}

std::optional<Command> commandNamed(const std::string& word) {
  if (word == "info") return Command::Info;
  if (word == "render") return Command::Render;
  if (word == "validate") return Command::Validate;
  if (word == "snapshot") return Command::Snapshot;
  if (word == "help") return Command::Help;
  return std::nullopt;
}

Command parseCommand(const std::string& word) {
  std::optional<Command> command = commandNamed(word);
  if (!command) throw UsageError("unknown command '" + word + "' (expected info, render, validate or snapshot)");
  return *command;
}

// Asked for anywhere on the line, even after a command, help takes the place of the command.
bool isHelpRequest(const std::string& word) { return word == "--help" || word == "-h"; }

// The help asked for: that of the first command named on the line ("render --help", "help
// render"), else the general one. Nothing else on the line is checked.
Options helpRequest(int argc, const char* const* argv) {
  Options options;
  options.command = Command::Help;
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    std::optional<Command> named = commandNamed(word);
    // The word help itself is passed over, so "help render" gives the Render topic. When no
    // command is named, the topic stays Help.
    if (named && *named != Command::Help) {
      options.helpTopic = *named;
      break;
    }
    // An option's value is not a command, even when it reads like one (--program render).
    for (const OptionRule& rule : optionRules()) {
      // The loop skips the value of any option that takes one: in "--program render info --help"
      // the topic is Info.
      if (word == rule.name && rule.takesValue) ++i;
    }
  }
  return options;
}

struct PendingOption {
  const OptionRule* rule;
  std::string value;
};

void checkCommandWords(Options& options, const std::vector<std::string>& words) {
  // render wants two operands, snapshot one, and the others none. words[0] is the command and is
  // always present here.
  size_t operandsWanted = options.command == Command::Render ? 2 : (options.command == Command::Snapshot ? 1 : 0);
  if (words.size() - 1 < operandsWanted) {
    throw UsageError(words[0] + (operandsWanted == 2 ? " needs an input and an output file" : " needs an output file"));
  }
  // For render, words[3] is the first extra operand, so "render a b c" names 'c'.
  if (words.size() - 1 > operandsWanted) throw UsageError("unexpected argument '" + words[operandsWanted + 1] + "'");
  if (options.command == Command::Render) {
    options.inputPath = words[1];
    options.outputPath = words[2];
  }
  if (options.command == Command::Snapshot) options.outputPath = words[1];
}

}  // namespace

Options parseArguments(int argc, const char* const* argv) {
  std::vector<std::string> words;
  std::vector<PendingOption> pending;
  bool versionWanted = false;
  for (int i = 1; i < argc; ++i) {
    // Help is looked for before anything else, so a help flag wins even on a line that would
    // otherwise fail.
    if (isHelpRequest(argv[i])) return helpRequest(argc, argv);
  }
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    if (word == "--version") {
      versionWanted = true;
    } else if (word.rfind("--", 0) != 0) {
      words.push_back(word);
    } else {
      const OptionRule& rule = findOption(word);
      if (rule.takesValue && i + 1 >= argc) throw UsageError(word + " needs a value");
      // A value is taken as it stands even when it starts with --, so "--program --float" names a
      // program "--float".
      pending.push_back({&rule, rule.takesValue ? argv[++i] : ""});
    }
  }
  if (words.empty() && !versionWanted) throw UsageError("no command given (see qpxhost --help)");

  Options options;
  if (versionWanted) {
    if (!words.empty()) throw UsageError("--version takes no command, got '" + words[0] + "'");
    options.command = Command::Version;
  } else {
    options.command = parseCommand(words[0]);
    // A help command hands the whole line back to helpRequest to find its topic.
    if (options.command == Command::Help) return helpRequest(argc, argv);
    checkCommandWords(options, words);
  }
  std::string commandName = versionWanted ? "--version" : words[0];
  // Options apply only once the command is known, in line order. Repeated --set values accumulate,
  // and a repeated single-valued option keeps its last value.
  for (const PendingOption& option : pending) {
    if ((option.rule->commands & maskOf(options.command)) == 0) {
      throw UsageError(std::string(option.rule->name) + " does not apply to " + commandName);
    }
    option.rule->apply(options, option.value);
  }
  // This is checked after every option has applied, so --start-beat may come before --bpm on the
  // line.
  if (options.startBeat && !options.bpm) throw UsageError("--start-beat needs --bpm");
  return options;
}
