/*
 * Wraps a JACK client around an EffectInstance. The constructor opens the client quietly, builds a
 * JackProcessing at the server's rate, registers two audio inputs, two outputs and a MIDI input,
 * sets the callbacks and activates. On JACK's thread, each cycle's process callback reads the MIDI
 * into the state, fetches the port buffers and the transport, and hands them all to the
 * processing. The rate callback passes a new rate on. The shutdown callback only records a reason
 * and a flag for the main thread to read.
 */
#include "jack/JackClient.h"

#include <jack/midiport.h>

#include <cstdio>
#include <cstring>

#include "commandline/ToolError.h"
#include "jack/JackPosition.h"

namespace {

constexpr const char* inputNames[2] = {"in_l", "in_r"};
constexpr const char* outputNames[2] = {"out_l", "out_r"};
constexpr const char* midiInputName = "midi_in";

// What jack_client_open's status says, for a user.
std::string openFailure(jack_status_t status) {
  // The bits are tested in this order, so a status with several of them set reports the first; if
  // none matches, the general refusal is given.
  if (status & JackServerFailed) return "no JACK server is running (start one, e.g. with qjackctl or jackd, or run under PipeWire's JACK)";
  if (status & JackNameNotUnique) return "the client name is in use";
  if (status & JackVersionError) return "the JACK server speaks another protocol version";
  if (status & JackShmFailure) return "cannot reach the JACK server's shared memory";
  return "the JACK server refused the client";
}

// While the client opens, libjack's own lines about a missing server would come before the one
// line that says what is wrong; afterwards its errors are shown as its own, its chatter never.
void ignoreJackMessage(const char*) {}

void showJackMessage(const char* message) { std::fprintf(stderr, "dravenhol: JACK: %s\n", message); }

// The physical ports of one direction, in the server's order; null when there are none.
const char** physicalPorts(jack_client_t* client, unsigned long direction) {
  // A null name pattern matches every port, and the list returned must be released with jack_free,
  // as connectToSystem does.
  return jack_get_ports(client, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | direction);
}

}  // namespace

JackClient::JackClient(const std::string& name, bool startServer, EffectInstance& instance, int midiChannel)
    : state_(instance.state()), midi_(midiChannel) {
  jack_status_t status{};
  auto options = static_cast<jack_options_t>(startServer ? JackNullOption : JackNoStartServer);
  jack_set_error_function(ignoreJackMessage);
  jack_set_info_function(ignoreJackMessage);
  client_ = jack_client_open(name.c_str(), options, &status);
  jack_set_error_function(showJackMessage);
  if (client_ == nullptr) throw ToolError("cannot open the JACK client: " + openFailure(status));
  // The processing has to exist before the callbacks are set, since process dereferences it from
  // the first cycle.
  processing_ = std::make_unique<JackProcessing>(instance, static_cast<float>(jack_get_sample_rate(client_)));
  for (int c = 0; c < 2; ++c) {
    inputs_[c] = registerPort(inputNames[c], JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput);
    outputs_[c] = registerPort(outputNames[c], JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput);
  }
  midiInput_ = registerPort(midiInputName, JACK_DEFAULT_MIDI_TYPE, JackPortIsInput);
  // The processing takes any number of frames per cycle, so a new buffer size needs no callback.
  jack_set_process_callback(client_, process, this);
  jack_set_sample_rate_callback(client_, sampleRateChanged, this);
  jack_on_info_shutdown(client_, shutDown, this);
  // A throwing constructor runs no destructor, so the client is closed here; registerPort does the
  // same.
  if (jack_activate(client_) != 0) {
    jack_client_close(client_);
    throw ToolError("cannot activate the JACK client");
  }
}

JackClient::~JackClient() {
  // Once the server is gone, deactivation is skipped, but the client is still closed.
  if (!serverGone()) jack_deactivate(client_);
  jack_client_close(client_);
}

jack_port_t* JackClient::registerPort(const char* name, const char* type, unsigned long flags) {
  jack_port_t* port = jack_port_register(client_, name, type, flags, 0);
  if (port == nullptr) {
    jack_client_close(client_);
    throw ToolError(std::string("cannot register the JACK port ") + name);
  }
  return port;
}

std::string JackClient::name() const { return jack_get_client_name(client_); }

float JackClient::sampleRate() const { return static_cast<float>(jack_get_sample_rate(client_)); }

void JackClient::connectToSystem() {
  const char** captures = physicalPorts(client_, JackPortIsOutput);
  const char** playbacks = physicalPorts(client_, JackPortIsInput);
  for (int c = 0; c < 2; ++c) {
    if (captures != nullptr && captures[0] != nullptr) {
      // With one capture port both inputs take it; with two or more, input c takes port c.
      const char* from = captures[captures[1] != nullptr ? c : 0];
      if (jack_connect(client_, from, jack_port_name(inputs_[c])) != 0) std::fprintf(stderr, "dravenhol: cannot link %s\n", from);
    }
    // Outputs link only to playback ports that exist, so with one port only out_l is linked.
    if (playbacks != nullptr && playbacks[c] != nullptr) {
      if (jack_connect(client_, jack_port_name(outputs_[c]), playbacks[c]) != 0) {
        std::fprintf(stderr, "dravenhol: cannot link to %s\n", playbacks[c]);
      }
    }
  }
  if (captures == nullptr) std::fprintf(stderr, "dravenhol: the system has no capture ports to link\n");
  if (playbacks == nullptr) std::fprintf(stderr, "dravenhol: the system has no playback ports to link\n");
  jack_free(captures);
  jack_free(playbacks);
}

std::string JackClient::goneReason() const { return goneReason_; }

void JackClient::readMidi(jack_nframes_t frames) {
  void* buffer = jack_port_get_buffer(midiInput_, frames);
  uint32_t count = jack_midi_get_event_count(buffer);
  for (uint32_t e = 0; e < count; ++e) {
    jack_midi_event_t event;
    // An event that cannot be read is skipped, and the rest of the cycle's events are still read.
    if (jack_midi_event_get(&event, buffer, e) != 0) continue;
    // Actions change the state from the process thread, before this cycle's audio is made.
    midi_.read(event.buffer, event.size, [this](const MidiAction& action) { applyMidiAction(state_, action); });
  }
}

int JackClient::process(jack_nframes_t frames, void* self) {
  auto* client = static_cast<JackClient*>(self);
  client->readMidi(frames);
  const float* inputs[2];
  float* outputs[2];
  for (int c = 0; c < 2; ++c) {
    inputs[c] = static_cast<const float*>(jack_port_get_buffer(client->inputs_[c], frames));
    outputs[c] = static_cast<float*>(jack_port_get_buffer(client->outputs_[c], frames));
  }
  jack_position_t position;
  jack_transport_state_t state = jack_transport_query(client->client_, &position);
  // A position without bar, beat and tick is passed on as a null pointer.
  std::optional<PositionMessage> message = positionMessageOf(position, state);
  client->processing_->process(inputs, outputs, static_cast<int32_t>(frames), message ? &*message : nullptr);
  // Returning 0 keeps JACK running the client.
  return 0;
}

int JackClient::sampleRateChanged(jack_nframes_t rate, void* self) {
  static_cast<JackClient*>(self)->processing_->changeSampleRate(static_cast<float>(rate));
  return 0;
}

// JACK calls this from a thread of its own and the application must not close the client here:
// the main loop sees the mark and ends.
void JackClient::shutDown(jack_status_t, const char* reason, void* self) {
  auto* client = static_cast<JackClient*>(self);
  // The reason is copied into a fixed buffer and cut at 255 characters; a null reason leaves it
  // empty.
  std::snprintf(client->goneReason_, sizeof client->goneReason_, "%s", reason != nullptr ? reason : "");
  // The release store pairs with serverGone's acquire load, so a thread that sees the flag also
  // sees the reason.
  client->serverGone_.store(true, std::memory_order_release);
}
