/*
 * Prints what a module reports about itself, for the version and info commands. Each command loads
 * the chosen module through OpenedEffect and sends OP_OPEN before it reads the effect record or
 * asks for any text. runVersion writes the tool's own version first. runInfo decodes the record's
 * effect id and flag bits into readable text, then lists the programs through programNames and the
 * current program's parameters through readText.
 */
#include <cctype>
#include <cstdio>
#include <string>

#include "Commands.h"
#include "EffectModule.h"
#include "core/Version.h"
#include "plugin/Opcodes.h"

namespace {

struct FlagName {
  int32_t bit;
  const char* name;
};

// Bits missing from this table are not dropped: decodedFlags reports them together as one
// "unknown" entry.
constexpr FlagName flagNames[] = {
    {EFFECT_FLAG_HAS_EDITOR, "editor"},
    {EFFECT_FLAG_CLIP, "clip"},
    {EFFECT_FLAG_METER, "meter"},
    {EFFECT_FLAG_MONO_CAPABLE, "mono-capable"},
    {EFFECT_FLAG_OVERWRITING, "overwriting"},
    {EFFECT_FLAG_STATE_BLOCKS, "state-blocks"},
    {EFFECT_FLAG_INSTRUMENT, "instrument"},
    {EFFECT_FLAG_SILENT_WHEN_STOPPED, "silent-when-stopped"},
    {EFFECT_FLAG_ASYNC, "async"},
    {EFFECT_FLAG_OWN_BUFFER, "own-buffer"},
};

// First character in the most significant byte; unprintable bytes show as dots.
std::string fourCharacters(int32_t code) {
  std::string text;
  // Shifts of 24, 16, 8 and 0 take the bytes from most to least significant, so the text reads in
  // the order the code's bytes are written.
  for (int shift = 24; shift >= 0; shift -= 8) {
    char c = static_cast<char>((static_cast<uint32_t>(code) >> shift) & 0xFF);
    text += std::isprint(static_cast<unsigned char>(c)) ? c : '.';
  }
  return text;
}

std::string decodedFlags(int32_t flags) {
  std::string text;
  // Collects every bit the table names, so that flags & ~known holds exactly the bits no entry
  // names.
  int32_t known = 0;
  for (const FlagName& flag : flagNames) {
    known |= flag.bit;
    if (flags & flag.bit) text += (text.empty() ? "" : ", ") + std::string(flag.name);
  }
  if (flags & ~known) {
    char unknown[32];
    snprintf(unknown, sizeof unknown, "unknown 0x%x", static_cast<unsigned>(flags & ~known));
    text += (text.empty() ? "" : ", ") + std::string(unknown);
  }
  // With no bit set the text stays empty and shows as "none".
  return text.empty() ? "none" : text;
}

// The vendor version as hosts read it, 1203 as 1.2.3; a module that answers none shows as such.
std::string moduleVersion(HostedEffect& effect) {
  // The patch part is the whole remainder below 100, so it can run past 9: 2510 gives 2510 / 1000
  // = 2, 510 / 100 = 5 and 2510 % 100 = 10, shown as 2.5.10.
  int number = static_cast<int>(effect.dispatch(OP_GET_VENDOR_VERSION));
  if (number <= 0) return "without a version";
  constexpr int majorStep = 1000, minorStep = 100;
  return std::to_string(number / majorStep) + "." + std::to_string(number % majorStep / minorStep) + "." +
         std::to_string(number % minorStep);
}

void printPrograms(HostedEffect& effect) {
  std::vector<std::string> names = programNames(effect);
  printf("programs:   %zu\n", names.size());
  // The printed index is the position in names, which is the program index programNames asked the
  // module about.
  for (size_t p = 0; p < names.size(); ++p) printf("  %3zu  %s\n", p, names[p].c_str());
}

void printParameters(HostedEffect& effect) {
  const EffectRecord& record = *effect.record();
  // The values below are the module's display texts for the current program, so this header names
  // that program.
  printf("parameters: %d, in program %d \"%s\"\n", record.paramCount, static_cast<int>(effect.dispatch(OP_GET_PROGRAM)),
         effect.readText(OP_GET_PROGRAM_NAME).c_str());
  for (int32_t i = 0; i < record.paramCount; ++i) {
    // Each row is index, name, the value as the module shows it, and its unit.
    printf("  %3d  %-14s %8s %s\n", i, effect.readText(OP_GET_PARAM_NAME, i).c_str(),
           effect.readText(OP_GET_PARAM_TEXT, i).c_str(), effect.readText(OP_GET_PARAM_UNIT, i).c_str());
  }
}

}  // namespace

int runVersion(const Options& options) {
  printf("qpxhost %s\n", versionText);
  // Flushed before the module is loaded, so the tool's line is already written if loading throws
  // or the module takes the process down.
  fflush(stdout);
  std::string modulePath = chosenModulePath(options);
  OpenedEffect effect(modulePath);
  // The effect is opened before the record or any text is read from it.
  effect->dispatch(OP_OPEN);
  const EffectRecord& record = *effect->record();
  printf("module %s: %s %s (effect %s)\n", modulePath.c_str(), effect->readText(OP_GET_VENDOR_TEXT).c_str(),
         moduleVersion(*effect).c_str(), fourCharacters(record.effectId).c_str());
  return 0;
}

int runInfo(const Options& options) {
  std::string modulePath = chosenModulePath(options);
  OpenedEffect effect(modulePath);
  effect->dispatch(OP_OPEN);
  const EffectRecord& record = *effect->record();
  printf("module:     %s\n", modulePath.c_str());
  // Shown both as characters and in hex, since fourCharacters turns unprintable bytes into dots.
  printf("effect id:  %s (0x%08x)\n", fourCharacters(record.effectId).c_str(), static_cast<unsigned>(record.effectId));
  printf("version:    %s (vendor version %d, record version %d)\n", moduleVersion(*effect).c_str(),
         static_cast<int>(effect->dispatch(OP_GET_VENDOR_VERSION)), record.effectVersion);
  printf("vendor:     %s\n", effect->readText(OP_GET_VENDOR_TEXT).c_str());
  printf("flags:      0x%x (%s)\n", static_cast<unsigned>(record.flags), decodedFlags(record.flags).c_str());
  printf("channels:   %d in, %d out\n", record.inputCount, record.outputCount);
  printPrograms(*effect);
  printParameters(*effect);
  return 0;
}
