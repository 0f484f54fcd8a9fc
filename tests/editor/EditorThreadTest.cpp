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

#include "core/NoteTable.h"
#include "editor/PluginEditor.h"
#include "effect/PluginEffect.h"
#include "platform/InputFlags.h"
#include "platform/headless/HeadlessDisplay.h"
#include "plugin/Opcodes.h"
#include "toolkit/Frame.h"
#include "toolkit/controls/TextField.h"

namespace {

std::atomic<int32_t> automations{0};

intptr_t countingHost(EffectRecord*, int32_t opcode, int32_t, int32_t, void*, float) {
  if (opcode == HOST_AUTOMATE) automations.fetch_add(1, std::memory_order_relaxed);
  return opcode == HOST_VERSION ? 2400 : 0;
}

// Every value a host may send, in range or not.
constexpr float hostileValues[] = {0.0f, 0.25f, 1.0f, 0.5f, -1e10f, 5.0f, std::numeric_limits<float>::quiet_NaN(),
                                   std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                   0.999f, -0.0f, 1e-40f};

bool isNoteName(const std::string& text) {
  for (const NoteValue& note : noteTable) {
    if (text == note.name) return true;
  }
  return false;
}

// "0%" to "100%", "0.0Hz" to "10.0Hz", or a note name.
bool isValidReadout(const std::string& text) {
  int whole = -1;
  char rest[8] = {};
  if (std::sscanf(text.c_str(), "%d%7s", &whole, rest) == 2 && std::strcmp(rest, "%") == 0) return whole >= 0 && whole <= 100;
  double hertz = -1.0;
  if (std::sscanf(text.c_str(), "%lf%7s", &hertz, rest) == 2 && std::strcmp(rest, "Hz") == 0)
    return hertz >= 0.0 && hertz <= 10.0;
  return isNoteName(text);
}

TEST(HostThread, AutomatingWhileTheEditorOpensDragsAndClosesLeavesOnlyValidReadouts) {
  headless::Display display(322, 214);
  PluginEffect effect(countingHost);
  std::atomic<bool> running{true};
  std::thread host([&] {
    uint32_t step = 0;
    while (running.load(std::memory_order_relaxed)) {
      float value = hostileValues[step % (sizeof hostileValues / sizeof hostileValues[0])];
      effect.record.setParamEntry(&effect.record, static_cast<int32_t>(step % ParamCount), value);
      ++step;
    }
  });

  auto* editor = static_cast<PluginEditor*>(effect.editor());
  for (int32_t round = 0; round < 200; ++round) {
    effect.dispatch(OP_EDITOR_OPEN, 0, 0, display.window(), 0.0f);
    effect.dispatch(OP_EDITOR_IDLE, 0, 0, nullptr, 0.0f);
    Rect knob = editor->control(round % 2 ? ParamFeedback : ParamTone)->bounds;
    Point centre{(knob.left + knob.right) / 2, (knob.top + knob.bottom) / 2};
    display.scriptPointer({{centre, ButtonLeft}, {{centre.x, centre.y - 20}, ButtonLeft}, {{centre.x, centre.y - 20}, 0}});
    display.press(centre);
    effect.dispatch(OP_EDITOR_IDLE, 0, 0, nullptr, 0.0f);
    for (int32_t index = 0; index < ParamCount; ++index) {
      TextField* readout = editor->readout(index);
      if (readout == nullptr) continue;
      char text[DisplayText::capacity];
      readout->fieldText(text);
      ASSERT_TRUE(isValidReadout(text)) << "round " << round << ": " << parameterTable[index].name << " shows " << text;
    }
    effect.dispatch(OP_EDITOR_CLOSE, 0, 0, nullptr, 0.0f);
  }
  running = false;
  host.join();
  EXPECT_GT(automations.load(), 0) << "the drags reached the host";
  for (int32_t index = 0; index < ParamCount; ++index) {
    float value = effect.paramValue(index);
    EXPECT_TRUE(value >= 0.0f && value <= 1.0f) << index;
  }
}

}  // namespace
