#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/Identity.h"
#include "jack/MidiInput.h"

// What the command line of the JACK application asks for.
struct ApplicationOptions {
  bool help = false;
  bool version = false;
  // Links to the system's capture and playback ports.
  bool connect = false;
  std::string clientName = applicationName;
  std::optional<std::string> program;
  // --set NAME=TEXT, in the order given.
  std::vector<std::pair<std::string, std::string>> typedValues;
  bool noGui = false;
  // Starts from the first factory program, not from the saved state.
  bool fresh = false;
  // The MIDI channel listened to, 0 to 15; every one by default.
  int midiChannel = everyChannel;
  // Lets libjack start a server when none runs.
  bool startServer = false;
};

// Throws UsageError with a one-line reason for anything it cannot accept.
ApplicationOptions parseApplicationOptions(int argc, const char* const* argv);

extern const char* const jackHelpText;
