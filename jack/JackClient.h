#pragma once
#include <jack/jack.h>

#include <atomic>
#include <memory>
#include <string>

#include "jack/JackProcessing.h"
#include "jack/MidiInput.h"

// The application's JACK client: ports in_l, in_r, out_l and out_r and the MIDI input midi_in,
// whose process callback applies the cycle's MIDI to the state and then runs the effect on it. Opening it never starts a server unless asked, so a missing server is
// reported rather than a hardware server started behind the user's back.
class JackClient {
 public:
  // Throws ToolError when no server answers or the client cannot be made.
  JackClient(const std::string& name, bool startServer, EffectInstance& instance, int midiChannel = everyChannel);
  // Deactivates and closes the client, whether or not the server is still there.
  ~JackClient();
  JackClient(const JackClient&) = delete;
  JackClient& operator=(const JackClient&) = delete;

  // The name the server gave the client (it may add a number to a name in use).
  std::string name() const;
  float sampleRate() const;
  // Links the inputs to the first two physical capture ports and the outputs to the first two
  // playback ports, those that exist; the links that failed are reported on standard error.
  void connectToSystem();

  // Set from a JACK thread when the server shut the client down or went away; the reason stays.
  bool serverGone() const { return serverGone_.load(std::memory_order_acquire); }
  std::string goneReason() const;

 private:
  static int process(jack_nframes_t frames, void* self);
  static int sampleRateChanged(jack_nframes_t rate, void* self);
  static void shutDown(jack_status_t code, const char* reason, void* self);
  jack_port_t* registerPort(const char* name, const char* type, unsigned long flags);
  // Every MIDI event of the cycle, before its sound: a change lands at the block it arrives in.
  void readMidi(jack_nframes_t frames);

  jack_client_t* client_ = nullptr;
  jack_port_t* inputs_[2] = {};
  jack_port_t* outputs_[2] = {};
  jack_port_t* midiInput_ = nullptr;
  EffectState& state_;
  MidiReader midi_;
  std::unique_ptr<JackProcessing> processing_;
  std::atomic<bool> serverGone_{false};
  static constexpr size_t reasonCapacity = 256;
  char goneReason_[reasonCapacity] = {};
};
