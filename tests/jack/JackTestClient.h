#pragma once
#include <jack/jack.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "support/Renders.h"

// The tests' own side of a JACK server: a player whose outputs feed a client's inputs and a
// recorder that takes the client's outputs. As two clients, the player runs before the client and
// the recorder after it in the same cycle, so what the recorder takes in a cycle is the client's
// answer to what the player gave it then: the chain has no latency, and the recording is frame for
// frame the input's. The player can also be the timebase master: 4/4 at a tempo, bar 1 at frame 0,
// one tick per frame, so every position it tells is exact.
class JackTestClient {
 public:
  // Waits for the server the environment names to take clients; fails the test when it does not.
  JackTestClient();
  ~JackTestClient();
  JackTestClient(const JackTestClient&) = delete;
  JackTestClient& operator=(const JackTestClient&) = delete;

  bool isOpen() const { return player_ != nullptr && recorder_ != nullptr; }
  int32_t period() const;
  // The server's frame time now.
  jack_nframes_t frameTime() const { return jack_frame_time(player_); }
  // Asks the server for another period while everything runs; false when it refuses.
  bool changePeriod(int32_t frames) { return jack_set_buffer_size(player_, static_cast<jack_nframes_t>(frames)) == 0; }
  // How much of the current take is recorded.
  int64_t recordedFrames() const { return recorded_.load(); }
  // Xruns the server reported since the clients opened.
  int xruns() const { return xruns_.load(); }

  // Waits for a client's ports to appear; false when they do not in time.
  bool waitForPorts(const std::string& client) const;
  // Player into the client's inputs, its outputs into the recorder.
  bool connectThrough(const std::string& client);

  // The transport rolling from bar 1 at this tempo, with the player as its timebase master.
  bool rollAt(double beatsPerMinute);
  // At the recording's frame `frame` (a multiple of the period) the transport is asked to relocate
  // to `target`; JACK moves it at a later cycle's start. Before playing.
  void relocateAt(int64_t frame, jack_nframes_t target);

  // At the recording's frame `frame` the player sends these bytes as one event on its MIDI output,
  // which connectThrough links to the client's MIDI input. Before playing.
  void sendMidiAt(int64_t frame, std::vector<uint8_t> bytes);

  // Plays the sound from the next cycle on and records as many frames; waits for the end. Cycles
  // are counted, not timed: one the server skips (a late cycle on a loaded machine) none of the
  // chain ran, so it leaves no gap in the sound.
  StereoSound playAndRecord(const StereoSound& input);
  // The transport at the start of each recorded cycle: its frame, the position its bar, beat and
  // tick tell in quarters (what a follower hears; while JACK relocates they can lag the frame by a
  // cycle), and whether it rolled.
  const std::vector<jack_nframes_t>& cycleFrames() const { return cycleFrames_; }
  const std::vector<double>& cycleQuarters() const { return cycleQuarters_; }
  const std::vector<bool>& cycleRolling() const { return cycleRolling_; }

 private:
  static int play(jack_nframes_t frames, void* self);
  void playMidi(jack_nframes_t frames, int64_t at);
  static int record(jack_nframes_t frames, void* self);
  static void tellPosition(jack_transport_state_t state, jack_nframes_t frames, jack_position_t* position,
                           int newPosition, void* self);
  static int countXrun(void* self);

  jack_client_t* player_ = nullptr;
  jack_client_t* recorder_ = nullptr;
  jack_port_t* outputs_[2] = {};
  jack_port_t* inputs_[2] = {};
  jack_port_t* midiOutput_ = nullptr;
  double beatsPerMinute_ = 120.0;
  std::atomic<int> xruns_{0};

  // What the process callbacks share: the sound, where playing started (in JACK's frame time),
  // how far the recording got. Set up before playing; the callbacks only read and fill them.
  const StereoSound* playing_ = nullptr;
  StereoSound recording_;
  std::vector<jack_nframes_t> cycleFrames_;
  std::vector<double> cycleQuarters_;
  std::vector<bool> cycleRolling_;
  std::atomic<bool> armed_{false};
  // The frame the player played from in the current cycle; -1 before it starts.
  std::atomic<int64_t> playedAt_{-1};
  // Where the player's next cycle starts; the player's alone.
  int64_t playNext_ = 0;
  std::atomic<int64_t> recorded_{0};
  int64_t relocateFrame_ = -1;
  jack_nframes_t relocateTarget_ = 0;
  std::vector<std::pair<int64_t, std::vector<uint8_t>>> midi_;
};
