// The process callback runs on JACK's real-time thread, where taking the allocator's lock can miss
// the period's deadline: nothing it does may allocate, whatever the state, the transport and the
// server's rate do meanwhile. Its own program, as the replaced allocation functions must reach no
// other test.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "JackTestClient.h"
#include "checks/AllocationCounter.h"
#include "core/FactoryPrograms.h"
#include "jack/JackClient.h"
#include "jack/JackPosition.h"
#include "jack/JackProcessing.h"
#include "jack/MidiInput.h"
#include "jack/PanelWindow.h"
#include "support/DummyJackServer.h"
#include "support/PanelPoints.h"
#include "support/ToolRun.h"
// Xlib's macros (None, Bool, Status) would replace names in the headers above: it comes last.
// clang-format off
#include "x11/XClient.h"
// clang-format on

namespace {

constexpr int32_t period = 64;
constexpr int32_t periods = 1000;

// Another thread moving values and programs the whole time, as the panel does.
class BusyUser {
 public:
  explicit BusyUser(EffectState& state)
      : thread_([this, &state] {
          for (uint32_t step = 0; !stop_.load(); ++step) {
            state.setFromUser(static_cast<int32_t>(step % ParamCount), static_cast<float>(step % 101) / 100.0f);
            if (step % 997 == 0) state.selectProgram(static_cast<int32_t>(step / 997 % factoryProgramCount));
          }
        }) {}
  ~BusyUser() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

jack_position_t rollingAt(int32_t cycle) {
  jack_position_t position{};
  position.valid = JackPositionBBT;
  position.bar = 1 + cycle / 16 + (cycle > 500 ? 40 : 0);  // and a jump
  position.beat = 1 + cycle / 4 % 4;
  position.tick = cycle % 4 * 240;
  position.ticks_per_beat = 960.0;
  position.beats_per_bar = 4.0f;
  position.beat_type = 4.0f;
  position.beats_per_minute = cycle > 700 ? 1e9 : 120.0;  // and an absurd tempo
  return position;
}

TEST(JackAllocation, TheProcessingAllocatesNothingWhileTheStateMoves) {
  EffectInstance instance(44100.0f);
  EffectState& state = instance.state();
  JackProcessing processing(instance, 44100.0f);
  std::vector<float> in(period, 0.25f), out[2] = {std::vector<float>(period), std::vector<float>(period)};
  const float* inputs[2] = {in.data(), in.data()};
  float* outputs[2] = {out[0].data(), out[1].data()};
  BusyUser user(state);
  // A controller's program changes and a sweep with running status, read as the callback does.
  MidiReader midi;
  const uint8_t controller[] = {0xC0, 3, 0xB0, 20, 10, 22, 100, 0xF0, 1, 2, 0xF7};
  countWatchedThreadsOnly();
  // A thread of its own plays the process thread, so that no other test's thread is watched.
  int count = allocationsDuring([&] {
    std::thread([&] {
      watchThisThread();
      for (int32_t cycle = 0; cycle < periods; ++cycle) {
        if (cycle == periods / 2) processing.changeSampleRate(48000.0f);
        midi.read(controller, sizeof controller, [&](const MidiAction& action) { applyMidiAction(state, action); });
        jack_transport_state_t rolling = cycle % 300 < 250 ? JackTransportRolling : JackTransportStopped;
        std::optional<PositionMessage> message = positionMessageOf(rollingAt(cycle), rolling);
        processing.process(inputs, outputs, period, cycle % 5 == 0 ? nullptr : &*message);
      }
    }).join();
  });
  EXPECT_EQ(count, 0);
}

}  // namespace

// The process callback asks for the transport every cycle: the threads that do are the ones whose
// allocations count (the application's process thread and the test client's), and not the threads
// where libjack hears the server's notifications.
extern "C" jack_transport_state_t jack_transport_query(const jack_client_t* client, jack_position_t* position) {
  using Query = jack_transport_state_t (*)(const jack_client_t*, jack_position_t*);
  static const auto query = reinterpret_cast<Query>(dlsym(RTLD_NEXT, "jack_transport_query"));
  watchThisThread();
  return query(client, position);
}

namespace {

// 1000 periods in real time, while the main thread shows the panel; whether Feedback moved.
bool runPeriods(JackTestClient& watcher, PanelWindow* panel, const EffectState* state) {
  jack_nframes_t start = watcher.frameTime();
  float first = state ? state->value(ParamFeedback) : 0.0f;
  bool moved = false;
  while (watcher.frameTime() - start < static_cast<jack_nframes_t>(periods * period)) {
    if (panel) panel->idle();
    moved = moved || (state && state->value(ParamFeedback) != first);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return moved;
}

// xdotool's arguments for a drag to and fro on the Feedback knob, through the 1000 periods: to
// either side of where it took hold, so it moves the value whichever end it starts at.
std::vector<std::string> dragAcross(Window window) {
  Point knob = middleOf(panel::Kind::Knob, ParamFeedback);
  auto moveTo = [&](int32_t x) {
    return std::vector<std::string>{"mousemove", "--window", std::to_string(window), std::to_string(x),
                                    std::to_string(knob.y)};
  };
  std::vector<std::string> drag = moveTo(knob.x);
  drag.insert(drag.end(), {"mousedown", "1"});
  for (int step = 0; step < 80; ++step) {
    int32_t away = step % 20 < 10 ? step % 10 : 10 - step % 10;
    std::vector<std::string> move = moveTo(knob.x + (step % 40 < 20 ? -3 : 3) * away);
    drag.insert(drag.end(), move.begin(), move.end());
    drag.insert(drag.end(), {"sleep", "0.02"});
  }
  drag.insert(drag.end(), {"mouseup", "1"});
  return drag;
}

// The application's own client and panel in this process on a server at 64 frames, the panel's
// Feedback knob dragged by real input the whole time. Whether a cycle ran late depends on what else
// the machine does, so the server's xruns are reported for a reader, not judged here.
TEST(JackAllocation, OnAServerWithThePanelDraggedNoCycleAllocates) {
#ifdef DRAVENHOL_SANITIZED_BUILD
  GTEST_SKIP() << "the sanitizers' runtime is too slow for a real-time server; the processing test covers this build";
#endif
  if (!xclient::displayIsSet()) GTEST_SKIP() << "no X display (DISPLAY is not set)";
  if (access("/usr/bin/jackd", X_OK) != 0) GTEST_SKIP() << "no jackd";
  xclient::holdTheServer();
  DummyJackServer server("allocation", period);
  JackTestClient watcher;
  ASSERT_TRUE(watcher.isOpen());
  int baseline = watcher.xruns();
  runPeriods(watcher, nullptr, nullptr);
  int xrunsAlone = watcher.xruns() - baseline;
  auto instance = std::make_unique<EffectInstance>(44100.0f);
  EffectState* state = &instance->state();
  JackClient application("dravenhol-allocation-test", false, *instance);
  PanelWindow panel(*state);
  ASSERT_TRUE(panel.isOpen()) << panel.failure();
  ASSERT_TRUE(watcher.connectThrough(application.name()));
  Display* x = XOpenDisplay(nullptr);
  Window window = 0;
  for (int tries = 0; tries < 200 && window == 0; ++tries) {
    panel.idle();
    window = xclient::topLevelNamed(x, "Dravenhol - ");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_NE(window, 0u);
  // The connections' notifications settle first.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  int xrunsBefore = watcher.xruns();
  startCountingAllocations();
  countWatchedThreadsOnly();
  RunningTool dragging("xdotool", dragAcross(window));
  bool moved = runPeriods(watcher, &panel, state);
  EXPECT_EQ(stopCountingAllocations(), 0);
  dragging.finish();
  EXPECT_TRUE(moved) << "the drag never reached the panel";
  XCloseDisplay(x);
  std::printf("xruns in %d periods of %d frames: %d with the application and its panel dragged, %d without it\n",
              periods, period, watcher.xruns() - xrunsBefore, xrunsAlone);
}

}  // namespace
