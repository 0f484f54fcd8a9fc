/*
 * Drives a client under test through a JACK server with two clients of the tests' own. The
 * player's process callback writes the armed sound, scheduled MIDI and an optional relocate
 * request, all keyed by a frame count it keeps itself. The recorder's callback copies the client's
 * outputs to the same offset and notes the transport at each cycle's start. playAndRecord sets the
 * shared buffers, arms both callbacks, then polls recorded_ until the take is complete. When
 * rollAt makes the player timebase master, tellPosition supplies the bar, beat and tick.
 */
#include "JackTestClient.h"

#include <jack/midiport.h>

#include "support/DummyJackServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto serverPatience = std::chrono::seconds(10);
constexpr auto portPatience = std::chrono::seconds(10);
constexpr auto pollPause = std::chrono::milliseconds(5);
constexpr double secondsPerMinute = 60.0;
constexpr double beatsPerBar = 4.0;
constexpr double beatType = 4.0;

// Retries every 50 ms for up to serverPatience because the server may still be coming up;
// JackNoStartServer keeps it from starting a server of its own. Returns null if no open succeeds
// in time.
jack_client_t* openWhenServerRuns(const char* name) {
  Clock::time_point start = Clock::now();
  while (Clock::now() - start < serverPatience) {
    jack_status_t status{};
    if (jack_client_t* client = jack_client_open(name, JackNoStartServer, &status)) return client;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return nullptr;
}

}  // namespace

JackTestClient::JackTestClient() {
  player_ = openWhenServerRuns("dravenhol-test-player");
  // The recorder is opened only after the player is, and isOpen needs both, so a half-opened pair
  // fails the test here.
  recorder_ = player_ ? openWhenServerRuns("dravenhol-test-recorder") : nullptr;
  if (!isOpen()) {
    ADD_FAILURE() << "the dummy JACK server took no client";
    return;
  }
  const char* names[2][2] = {{"out_l", "out_r"}, {"in_l", "in_r"}};
  for (int c = 0; c < 2; ++c) {
    outputs_[c] = jack_port_register(player_, names[0][c], JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    inputs_[c] = jack_port_register(recorder_, names[1][c], JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
  }
  midiOutput_ = jack_port_register(player_, "midi_out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
  // Callbacks are set before activation, so neither runs without its handler.
  jack_set_process_callback(player_, play, this);
  jack_set_process_callback(recorder_, record, this);
  jack_set_xrun_callback(recorder_, countXrun, this);
  jack_activate(player_);
  jack_activate(recorder_);
}

JackTestClient::~JackTestClient() {
  // Closes in the reverse of the opening order, skipping any client that never opened.
  for (jack_client_t* client : {recorder_, player_}) {
    if (client == nullptr) continue;
    jack_deactivate(client);
    jack_client_close(client);
  }
}

int32_t JackTestClient::period() const { return static_cast<int32_t>(jack_get_buffer_size(player_)); }

bool JackTestClient::waitForPorts(const std::string& client) const {
  Clock::time_point start = Clock::now();
  while (Clock::now() - start < portPatience) {
    // The client's out_r port appearing is taken as the sign that it is up; the player's handle is
    // only used for the lookup.
    if (jack_port_by_name(player_, (client + ":out_r").c_str()) != nullptr) return true;
    std::this_thread::sleep_for(pollPause);
  }
  return false;
}

// A link made before counts: the caller may try again after a part failed.
bool JackTestClient::connectThrough(const std::string& client) {
  auto link = [](jack_client_t* by, const std::string& from, const std::string& to) {
    int result = jack_connect(by, from.c_str(), to.c_str());
    return result == 0 || result == EEXIST;
  };
  bool connected = true;
  const char* channels[2] = {"_l", "_r"};
  for (int c = 0; c < 2; ++c) {
    // The &= keeps attempting every remaining link after one fails, so a retry has less left to
    // do.
    connected &= link(player_, jack_port_name(outputs_[c]), client + ":in" + channels[c]);
    connected &= link(recorder_, client + ":out" + channels[c], jack_port_name(inputs_[c]));
  }
  connected &= link(player_, jack_port_name(midiOutput_), client + ":midi_in");
  return connected;
}

bool JackTestClient::rollAt(double beatsPerMinute) {
  beatsPerMinute_ = beatsPerMinute;
  // Conditional 0 takes the timebase even if another client holds it; on refusal the transport is
  // left untouched.
  if (jack_set_timebase_callback(player_, 0, tellPosition, this) != 0) return false;
  jack_transport_locate(player_, 0);
  jack_transport_start(player_);
  return true;
}

void JackTestClient::sendMidiAt(int64_t frame, std::vector<uint8_t> bytes) {
  midi_.emplace_back(frame, std::move(bytes));
}

void JackTestClient::relocateAt(int64_t frame, jack_nframes_t target) {
  relocateFrame_ = frame;
  relocateTarget_ = target;
}

StereoSound JackTestClient::playAndRecord(const StereoSound& input) {
  auto frames = static_cast<int64_t>(input.left.size());
  // Everything the callbacks read is sized and reset before armed_ is set. The slot count is
  // frames / period plus two, for a partial last cycle and one spare; e.g. 1000 frames at period
  // 256 gives 5 slots.
  recording_ = {std::vector<float>(input.left.size()), std::vector<float>(input.right.size())};
  cycleFrames_.assign(static_cast<size_t>(frames / period() + 2), 0);
  cycleRolling_.assign(cycleFrames_.size(), false);
  cycleQuarters_.assign(cycleFrames_.size(), 0.0);
  playing_ = &input;
  recorded_ = 0;
  playedAt_ = -1;
  armed_ = true;
  // Real time, and then some, for a loaded machine.
  auto patience = std::chrono::milliseconds(2000 + 4 * frames * 1000 / DummyJackServer::sampleRate);
  Clock::time_point start = Clock::now();
  while (recorded_.load() < frames && Clock::now() - start < patience) std::this_thread::sleep_for(pollPause);
  armed_ = false;
  EXPECT_EQ(recorded_.load(), frames) << "the recording stopped short";
  // Trimmed to the cycles actually recorded, rounding up: 1000 frames at period 256 keep 4
  // entries.
  cycleFrames_.resize(static_cast<size_t>((recorded_.load() + period() - 1) / period()));
  cycleRolling_.resize(cycleFrames_.size());
  cycleQuarters_.resize(cycleFrames_.size());
  return recording_;
}

int JackTestClient::play(jack_nframes_t frames, void* self) {
  auto* client = static_cast<JackTestClient*>(self);
  float* out[2];
  for (int c = 0; c < 2; ++c) {
    out[c] = static_cast<float*>(jack_port_get_buffer(client->outputs_[c], frames));
    std::fill(out[c], out[c] + frames, 0.0f);
  }
  jack_midi_clear_buffer(jack_port_get_buffer(client->midiOutput_, frames));
  if (!client->armed_.load()) return 0;
  // Counted by what was played, not by this cycle's length: the period may have changed since.
  int64_t at = client->playedAt_.load() < 0 ? 0 : client->playNext_;
  client->playNext_ = at + static_cast<int64_t>(frames);
  // Published after playNext_ is advanced, so the recorder, running later in the same cycle, reads
  // this cycle's start.
  client->playedAt_ = at;
  client->playMidi(frames, at);
  const StereoSound& sound = *client->playing_;
  auto length = static_cast<int64_t>(sound.left.size());
  // Past the sound's end the outputs stay at the zeros written above.
  for (int64_t i = 0; i < frames && at + i < length; ++i) {
    out[0][i] = sound.left[static_cast<size_t>(at + i)];
    out[1][i] = sound.right[static_cast<size_t>(at + i)];
  }
  // The relocation is requested only in the cycle that starts exactly at relocateFrame_.
  if (at == client->relocateFrame_) jack_transport_locate(client->player_, client->relocateTarget_);
  return 0;
}

void JackTestClient::playMidi(jack_nframes_t frames, int64_t at) {
  void* buffer = jack_port_get_buffer(midiOutput_, frames);
  for (const auto& [frame, bytes] : midi_) {
    // Each event goes at its offset within this cycle: with at = 256 and 128 frames, frame 300 is
    // written at 44.
    if (frame >= at && frame < at + frames) {
      jack_midi_event_write(buffer, static_cast<jack_nframes_t>(frame - at), bytes.data(), bytes.size());
    }
  }
}

int JackTestClient::record(jack_nframes_t frames, void* self) {
  auto* client = static_cast<JackTestClient*>(self);
  int64_t at = client->playedAt_.load();
  // Nothing is recorded until the player has played an armed cycle.
  if (!client->armed_.load() || at < 0) return 0;
  auto length = static_cast<int64_t>(client->recording_.left.size());
  if (at < 0 || at >= length) return 0;
  const float* in[2];
  for (int c = 0; c < 2; ++c) in[c] = static_cast<const float*>(jack_port_get_buffer(client->inputs_[c], frames));
  jack_position_t position;
  jack_transport_state_t state = jack_transport_query(client->recorder_, &position);
  // With at = 512 and 256 frames this is cycle 2.
  size_t cycle = static_cast<size_t>(at / frames);
  if (cycle < client->cycleFrames_.size()) {
    client->cycleFrames_[cycle] = position.frame;
    client->cycleRolling_[cycle] = state == JackTransportRolling;
    // Bar and beat count from 1 and use this file's four beats per bar: bar 2, beat 3, tick 60 of
    // 120 gives 4 + 2 + 0.5 = 6.5 quarters.
    client->cycleQuarters_[cycle] = ((position.bar - 1) * beatsPerBar + (position.beat - 1)) +
                                    static_cast<double>(position.tick) / position.ticks_per_beat;
  }
  int64_t count = std::min<int64_t>(frames, length - at);
  std::copy(in[0], in[0] + count, client->recording_.left.begin() + at);
  std::copy(in[1], in[1] + count, client->recording_.right.begin() + at);
  // Stored only after both channels are copied, so the waiting loop never counts frames that are
  // not there yet.
  client->recorded_ = at + count;
  return 0;
}

// One tick per frame: the beat and tick of a frame are whole numbers, so a follower's position is
// the frame over the frames per beat, as exactly as a double holds it.
void JackTestClient::tellPosition(jack_transport_state_t, jack_nframes_t, jack_position_t* position, int, void* self) {
  auto* client = static_cast<JackTestClient*>(self);
  // At 48000 Hz and 120 bpm this is 24000 frames per beat; frame 30000 then gives beats 1, bar 1,
  // beat 2, tick 6000.
  double framesPerBeat = position->frame_rate * secondsPerMinute / client->beatsPerMinute_;
  auto beats = static_cast<int64_t>(std::floor(position->frame / framesPerBeat));
  position->valid = JackPositionBBT;
  position->beats_per_minute = client->beatsPerMinute_;
  position->beats_per_bar = static_cast<float>(beatsPerBar);
  position->beat_type = static_cast<float>(beatType);
  position->ticks_per_beat = framesPerBeat;
  position->bar = static_cast<int32_t>(beats / static_cast<int64_t>(beatsPerBar)) + 1;
  position->beat = static_cast<int32_t>(beats % static_cast<int64_t>(beatsPerBar)) + 1;
  position->tick = static_cast<int32_t>(position->frame - static_cast<double>(beats) * framesPerBeat);
  position->bar_start_tick = 0.0;
}

int JackTestClient::countXrun(void* self) {
  // Runs on a JACK thread while the test reads the count, hence the atomic.
  static_cast<JackTestClient*>(self)->xruns_++;
  return 0;
}
