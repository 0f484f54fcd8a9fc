#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/DisplayScale.h"
#include "platform/Geometry.h"

enum class Command { Help, Version, Info, Render, Validate, Snapshot };

// --set NAME=TEXT: a value as a user would type it into a host.
struct TypedValue {
  std::string param;
  std::string text;
};

// --set-raw NAME=VALUE: a host value in 0..1.
struct RawValue {
  std::string param;
  float value;
};

// --automate NAME=FROM:TO: host values ramped across the input file.
struct Ramp {
  std::string param;
  float from;
  float to;
};

struct Options {
  Command command = Command::Help;
  // The command whose help was asked for; Help for the general help.
  Command helpTopic = Command::Help;
  std::string modulePath;
  std::string inputPath;
  std::string outputPath;
  std::optional<std::string> program;
  std::vector<TypedValue> typedValues;
  std::vector<RawValue> rawValues;
  std::vector<Ramp> ramps;
  int32_t blockSize = 512;
  std::optional<double> bpm;
  std::optional<double> startBeat;
  double tailSeconds = 0.0;
  std::optional<std::string> outputFormat;
  bool floatOutput = false;
  // --lenient: a --set text the module reads otherwise is taken with a warning, not refused.
  bool lenient = false;
  std::optional<uint32_t> seed;
  // --editor-fuzz N: how many seeds of the editor fuzz validate runs.
  int32_t editorFuzzSeeds = 0;
  // --click X,Y: a left click on the editor, in editor pixels.
  std::vector<Point> clicks;
  // --scale S: the density the editor is shown at.
  platform::DisplayScale scale = platform::DisplayScale::Normal;
};

// Throws UsageError with a one-line reason for anything it cannot accept.
Options parseArguments(int argc, const char* const* argv);

// The general help for Command::Help, else the command's own.
const char* helpText(Command command);
