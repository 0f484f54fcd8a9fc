// A host that automates from its own thread while the user works the editor: the editor must take
// the host's values only at its idle, on the UI thread, and show nothing but valid values. Built
// under ThreadSanitizer by its own preset, where any race fails the run.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "core/EffectState.h"
#include "core/NoteTable.h"
#include "editor/PanelLayout.h"
#include "editor/PluginEditor.h"
#include "effect/PluginEffect.h"
#include "platform/InputFlags.h"
#include "platform/scripted/ScriptedDisplay.h"
#include "plugin/Opcodes.h"
#include "toolkit/Frame.h"
#include "toolkit/controls/TextField.h"

namespace {

// Counts HOST_AUTOMATE calls for every test that uses countingHost; it is read only after the host
// thread has been joined.
std::atomic<int32_t> automations{0};

// Counts automations and answers HOST_VERSION with 2400; every other opcode gets 0.
intptr_t countingHost(EffectRecord*, int32_t opcode, int32_t, int32_t, void*, float) {
  if (opcode == HOST_AUTOMATE) automations.fetch_add(1, std::memory_order_relaxed);
  return opcode == HOST_VERSION ? 2400 : 0;
}

// Every value a host may send, in range or not.
constexpr float hostileValues[] = {0.0f, 0.25f, 1.0f, 0.5f, -1e10f, 5.0f, std::numeric_limits<float>::quiet_NaN(),
                                   std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                   0.999f, -0.0f, 1e-40f};

// Matches the text exactly against each name in noteTable, with no trimming or case folding.
bool isNoteName(const std::string& text) {
  for (const NoteValue& note : noteTable) {
    if (text == note.name) return true;
  }
  return false;
}

// "0%" to "100%", "0.0Hz" to "10.0Hz", or a note name.
bool isValidReadout(const std::string& text) {
  // Tries each form in turn on the same buffers. "25%" reads as 25 and "%". "3.0Hz" fails the
  // first form, its rest being ".0Hz", and passes the second. "1/32" fails both, its rest being
  // "/32", so it must be a note name. %7s stops at seven characters, so rest, eight long, keeps
  // its terminator.
  int whole = -1;
  char rest[8] = {};
  if (std::sscanf(text.c_str(), "%d%7s", &whole, rest) == 2 && std::strcmp(rest, "%") == 0) return whole >= 0 && whole <= 100;
  double hertz = -1.0;
  if (std::sscanf(text.c_str(), "%lf%7s", &hertz, rest) == 2 && std::strcmp(rest, "Hz") == 0)
    return hertz >= 0.0 && hertz <= 10.0;
  return isNoteName(text);
}

TEST(HostThread, AutomatingWhileTheEditorOpensDragsAndClosesLeavesOnlyValidReadouts) {
  headless::Display display(panel::width, panel::height);
  PluginEffect effect(countingHost);
  std::atomic<bool> running{true};
  // The host thread writes through the record's own entry point, and each step advances both the
  // parameter index and the value it sends.
  std::thread host([&] {
    uint32_t step = 0;
    while (running.load(std::memory_order_relaxed)) {
      float value = hostileValues[step % (sizeof hostileValues / sizeof hostileValues[0])];
      effect.record().setParamEntry(&effect.record(), static_cast<int32_t>(step % ParamCount), value);
      ++step;
    }
  });

  // Taken once: the same editor object serves every open and close that follows.
  auto* editor = static_cast<PluginEditor*>(effect.editor());
  for (int32_t round = 0; round < 200; ++round) {
    effect.dispatch(OP_EDITOR_OPEN, 0, 0, display.window(), 0.0f);
    effect.dispatch(OP_EDITOR_IDLE, 0, 0, nullptr, 0.0f);
    Rect knob = editor->control(round % 2 ? ParamFeedback : ParamTone)->bounds;
    Point centre{(knob.left + knob.right) / 2, (knob.top + knob.bottom) / 2};
    // Scripts a press at the knob centre, a move 20 pixels up and a release there; the press then
    // plays them as a drag.
    display.scriptPointer({{centre, ButtonLeft}, {{centre.x, centre.y - 20}, ButtonLeft}, {{centre.x, centre.y - 20}, 0}});
    display.press(centre);
    // Only at this idle does the editor take the host's latest values.
    effect.dispatch(OP_EDITOR_IDLE, 0, 0, nullptr, 0.0f);
    for (int32_t index = 0; index < ParamCount; ++index) {
      TextField* readout = editor->readout(index);
      // Parameters without a read-out are skipped.
      if (readout == nullptr) continue;
      char text[DisplayText::capacity];
      readout->fieldText(text);
      ASSERT_TRUE(isValidReadout(text)) << "round " << round << ": " << parameterTable[index].name << " shows " << text;
    }
    effect.dispatch(OP_EDITOR_CLOSE, 0, 0, nullptr, 0.0f);
  }
  // The host thread is stopped and joined before counts and values are read, so these reads race
  // with nothing.
  running = false;
  host.join();
  EXPECT_GT(automations.load(), 0) << "the drags reached the host";
  for (int32_t index = 0; index < ParamCount; ++index) {
    float value = effect.paramValue(index);
    EXPECT_TRUE(value >= 0.0f && value <= 1.0f) << index;
  }
}

// Programs change from the UI thread and from the host's thread while the host processes audio and
// automates: every block sounds finite, the program is always one of the nine, and no value leaves 0..1.
TEST(HostThread, ProgramChangesFromEitherThreadWhileAudioRunsAndValuesAreAutomated) {
  headless::Display display(panel::width, panel::height);
  PluginEffect effect(countingHost);
  constexpr int32_t frames = 64;
  std::atomic<bool> running{true};
  std::atomic<bool> finite{true};
  std::thread host([&] {
    // Both input channels share one buffer of 0.5; a single non-finite sample in any block clears
    // finite for good.
    std::vector<float> in(frames, 0.5f), left(frames), right(frames);
    float* inputs[2] = {in.data(), in.data()};
    float* outputs[2] = {left.data(), right.data()};
    uint32_t step = 0;
    while (running.load(std::memory_order_relaxed)) {
      effect.record().processOverwritingEntry(&effect.record(), inputs, outputs, frames);
      for (int32_t i = 0; i < frames; ++i) {
        if (!std::isfinite(left[i]) || !std::isfinite(right[i])) finite = false;
      }
      float value = hostileValues[step % (sizeof hostileValues / sizeof hostileValues[0])];
      effect.record().setParamEntry(&effect.record(), static_cast<int32_t>(step % ParamCount), value);
      // step % 11 yields programs 0 to 10; the UI thread's check on OP_GET_PROGRAM covers any of
      // these that lie past the last program.
      if (step % 3 == 0) effect.record().dispatchEntry(&effect.record(), OP_SET_PROGRAM, 0, step % 11, nullptr, 0.0f);
      ++step;
    }
  });

  for (int32_t round = 0; round < 200; ++round) {
    effect.dispatch(OP_SET_PROGRAM, 0, round % factoryProgramCount, nullptr, 0.0f);
    // The editor opens on rounds 0, 20, 40 and so on and closes on 19, 39 and so on, so it stays
    // open twenty rounds at a time and is closed after round 199.
    if (round % 20 == 0) effect.dispatch(OP_EDITOR_OPEN, 0, 0, display.window(), 0.0f);
    effect.dispatch(OP_EDITOR_IDLE, 0, 0, nullptr, 0.0f);
    char name[65];
    effect.dispatch(OP_GET_PROGRAM_NAME, 0, 0, name, 0.0f);
    intptr_t program = effect.dispatch(OP_GET_PROGRAM, 0, 0, nullptr, 0.0f);
    ASSERT_TRUE(program >= 0 && program < factoryProgramCount) << program;
    if (round % 20 == 19) effect.dispatch(OP_EDITOR_CLOSE, 0, 0, nullptr, 0.0f);
  }
  running = false;
  host.join();
  EXPECT_TRUE(finite.load());
  for (int32_t index = 0; index < ParamCount; ++index) {
    float value = effect.paramValue(index);
    EXPECT_TRUE(value >= 0.0f && value <= 1.0f) << index;
  }
}

// A block takes all of its values from one program, however often the other thread switches.
TEST(HostThread, ABlockReadsEveryValueFromOneProgram) {
  EffectState state;
  for (int32_t program : {0, 1}) {
    state.selectProgram(program);
    // Program 0 holds 0 in every parameter and program 1 holds 1, both already in range, so a
    // block that mixes the two has an entry that differs from its first.
    for (int32_t index = 0; index < ParamCount; ++index) state.setFromHost(index, static_cast<float>(program));
  }
  std::atomic<bool> running{true};
  std::thread switching([&] {
    // program ^= 1 alternates between 0 and 1 without pause.
    for (int32_t program = 0; running.load(std::memory_order_relaxed); program ^= 1) state.selectProgram(program);
  });
  int32_t mixed = 0;
  for (int32_t block = 0; block < 100000; ++block) {
    float values[ParamCount];
    state.readValues(values);
    for (float value : values) mixed += value != values[0] ? 1 : 0;
  }
  running = false;
  switching.join();
  EXPECT_EQ(mixed, 0);
}

}  // namespace
