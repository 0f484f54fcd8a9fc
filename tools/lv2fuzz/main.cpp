// lv2fuzz: drives the LV2 plug-in's audio binary as a careless or hostile host would, one child
// process per seed, and reports the first thing each seed finds wrong.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

#include "Lv2FuzzSession.h"
#include "PluginBinary.h"
#include "checks/IsolatedCheck.h"
#include "checks/ValidationReport.h"

namespace {

// Any exception other than a usage error exits 1; command-line mistakes exit 2.
constexpr int failureExit = 1;
constexpr int usageExit = 2;
// Far more than one step takes with the largest block, even under the sanitizers.
constexpr int32_t stepLimitSeconds = 3;

constexpr const char* usageText =
    "usage: lv2fuzz [--plugin FILE] [--seed S] [--seeds N]\n"
    "Runs N seeds (100), S, S+1 ... (from 1), against the plug-in's audio binary (the one built beside\n"
    "the tool). A finding reads 'seed S, step K, <operation>: <what>'; --seeds 1 --seed S replays it.\n";

struct Options {
  std::string plugin = DRAVENHOL_LV2_AUDIO_BINARY;
  uint32_t firstSeed = 1;
  int32_t seedCount = 100;
  bool help = false;
};

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

unsigned long number(const char* option, const char* value) {
  char* end = nullptr;
  unsigned long parsed = std::strtoul(value, &end, 10);
  // strtoul accepts a minus sign and negates, so "-1" would become the largest unsigned long; the
  // leading '-' test refuses it. end must reach the terminator, so "12x" fails.
  if (*value == '\0' || *end != '\0' || *value == '-') throw UsageError(std::string(option) + " takes a number");
  return parsed;
}

Options parse(int argc, char** argv) {
  Options options;
  // --help only sets a flag, so the rest of the line is still checked. Every other option consumes
  // the next argument as its value.
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    if (option == "--help") {
      options.help = true;
      continue;
    }
    if (i + 1 >= argc) throw UsageError(option == "--plugin" || option == "--seed" || option == "--seeds"
                                            ? option + " needs a value"
                                            : "unknown option " + option);
    const char* value = argv[++i];
    if (option == "--plugin") {
      options.plugin = value;
    } else if (option == "--seed") {
      options.firstSeed = static_cast<uint32_t>(number("--seed", value));
    } else if (option == "--seeds") {
      options.seedCount = static_cast<int32_t>(number("--seeds", value));
    } else {
      throw UsageError("unknown option " + option);
    }
  }
  return options;
}

int fuzz(const Options& options) {
  // The binary is loaded once, and every seed shares its descriptor. Each seed runs in an isolated
  // check limited to stepLimitSeconds per step.
  PluginBinary binary(options.plugin, pluginUri);
  ValidationReport report;
  for (int32_t n = 0; n < options.seedCount; ++n) {
    // The unsigned addition wraps, so --seed 4294967295 --seeds 2 runs 4294967295 and then 0.
    uint32_t seed = options.firstSeed + static_cast<uint32_t>(n);
    report.run("lv2 fuzz, seed " + std::to_string(seed), [&] {
      IsolatedCheck::run([&](IsolatedCheck& isolated) { Lv2FuzzSession(binary.descriptor(), seed).run(isolated); },
                         stepLimitSeconds);
    });
  }
  return report.finish(options.firstSeed);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    Options options = parse(argc, argv);
    if (options.help) {
      std::fputs(usageText, stdout);
      return 0;
    }
    return fuzz(options);
  } catch (const UsageError& error) {
    std::fprintf(stderr, "lv2fuzz: %s\n%s", error.what(), usageText);
    return usageExit;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "lv2fuzz: %s\n", error.what());
    return failureExit;
  }
}
