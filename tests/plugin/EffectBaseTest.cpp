/*
 * Tests PluginEffect built directly, with recordingHost as its host callback and a RecordingEditor
 * adopted in place of its own editor. recordingHost logs each call into hostCalls and answers
 * hostAnswer. Tests change that answer to see how the effect's host wrappers treat a zero answer,
 * and the fixture resets both in SetUp. Dispatched editor opcodes are checked against what reaches
 * the RecordingEditor. Separate tests cover an effect with a null callback, rejected stream
 * settings and the eight-character text formatters.
 */
#include <gtest/gtest.h>

#include <memory>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "editor/EditorBase.h"
#include "effect/PluginEffect.h"
#include "plugin/Opcodes.h"

namespace {

// One logged host call: the callback's arguments, plus parameter 0 as the effect held it at the
// moment of the call.
struct HostCall {
  int32_t opcode;
  int32_t index;
  int32_t value;
  void* ptr;
  float opt;
  float storedParam0;
};

// The host side of a directly constructed effect: records every call and answers a fixed value.
std::vector<HostCall> hostCalls;
intptr_t hostAnswer = 1;

intptr_t recordingHost(EffectRecord* record, int32_t opcode, int32_t index, int32_t value, void* ptr, float opt) {
  // The record may be null, so parameter 0 is read through the effect only when there is one.
  // Reading it during the call is what lets a test see whether a value was stored before the host
  // heard of it.
  float param0 = record ? effectOf(record)->paramValue(0) : 0.0f;
  hostCalls.push_back({opcode, index, value, ptr, opt, param0});
  return hostAnswer;
}

class RecordingEditor : public EditorBase {
 public:
  using EditorBase::EditorBase;
  // Press and release answer different values, 7 and 8, so a test can tell from the dispatch
  // result alone which handler a key opcode reached.
  int32_t handleKeyPress(KeyStroke& key) override {
    keys.push_back(key);
    return 7;
  }
  int32_t handleKeyRelease(KeyStroke& key) override {
    keys.push_back(key);
    return 8;
  }
  bool wheelMoved(float distance) override {
    wheel = distance;
    return true;
  }
  std::vector<KeyStroke> keys;
  float wheel = 0.0f;
};

class EffectWithEditor : public ::testing::Test {
 protected:
  // Runs after the members below are built, so calls logged while the effect was constructed and
  // the editor adopted are dropped, and each test starts with an answer of 1.
  void SetUp() override {
    hostCalls.clear();
    hostAnswer = 1;
  }
  // The effect's own editor makes way for one that records what reaches it, and edits nothing.
  RecordingEditor* replaceEditor() {
    // The effect takes ownership through the unique_ptr; the raw pointer kept by the fixture stays
    // valid only while effect lives.
    auto* recording = new RecordingEditor(nullptr);
    effect.adoptEditor(std::unique_ptr<EffectEditor>(recording));
    return recording;
  }

  PluginEffect effect{recordingHost};
  // Members initialise in declaration order, so effect exists before replaceEditor hands it the
  // editor; placing this line above effect would call adoptEditor on an unbuilt object.
  RecordingEditor* editor = replaceEditor();
};

TEST_F(EffectWithEditor, AdoptedEditorSetsTheEditorFlag) {
  EXPECT_EQ(effect.editor(), editor);
  EXPECT_EQ(effect.record().flags, 0x19);
  // rect starts non-null, so the check below proves that OP_EDITOR_GET_RECT wrote nullptr through
  // the pointer rather than leaving it alone.
  EditorRect* rect = reinterpret_cast<EditorRect*>(&effect);
  EXPECT_EQ(effect.dispatch(OP_EDITOR_GET_RECT, 0, 0, &rect, 0), 0);
  EXPECT_EQ(rect, nullptr);
  int parent = 0;
  EXPECT_EQ(effect.dispatch(OP_EDITOR_OPEN, 0, 0, &parent, 0), 0);
  EXPECT_EQ(editor->parentWindow, &parent);
  EXPECT_EQ(effect.dispatch(OP_EDITOR_KNOB_MODE, 0, 2, nullptr, 0), 0);
}

TEST_F(EffectWithEditor, KeyOpcodesDecodeIntoAKeyStroke) {
  struct Case {
    int32_t opcode;
    int32_t index;
    int32_t value;
    float opt;
    intptr_t answer;
    int32_t character;
    uint8_t virtualKey;
    uint8_t modifiers;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Each row traces the decoding. The character is index, and the virtual key is the low byte of
  // value (0x1234 gives 0x34, 0x1FF gives 0xFF). The modifiers are opt truncated and cut to a byte
  // (3.9 gives 3, 258.0 gives 2, -1.5 gives 0xFF), while NaN and 1e30 give 0.
  const Case cases[] = {
      {OP_EDITOR_KEY_DOWN, 65, 0x1234, 3.9f, 7, 65, 0x34, 3},
      {OP_EDITOR_KEY_UP, 66, 0x1FF, 258.0f, 8, 66, 0xFF, 2},
      {OP_EDITOR_KEY_DOWN, -1, 0, -1.5f, 7, -1, 0, 0xFF},
      {OP_EDITOR_KEY_DOWN, 0, 0, nan, 7, 0, 0, 0},
      {OP_EDITOR_KEY_DOWN, 0, 0, 1e30f, 7, 0, 0, 0},
  };
  for (const Case& c : cases) {
    editor->keys.clear();
    EXPECT_EQ(effect.dispatch(c.opcode, c.index, c.value, nullptr, c.opt), c.answer);
    ASSERT_EQ(editor->keys.size(), 1u);
    EXPECT_EQ(editor->keys[0].character, c.character);
    EXPECT_EQ(editor->keys[0].virtualKey, c.virtualKey);
    EXPECT_EQ(editor->keys[0].modifiers, c.modifiers) << c.opt;
  }
}

TEST_F(EffectWithEditor, WheelReachesTheEditorOnlyThroughItsVendorExtension) {
  // Only wheelExtensionIndex paired with wheelExtensionValue delivers opt to wheelMoved and
  // answers 1; the two calls below each change one of them, answer 0 and leave the wheel at -2.
  EXPECT_EQ(effect.dispatch(OP_VENDOR_EXTENSION, wheelExtensionIndex, wheelExtensionValue, nullptr, -2.0f), 1);
  EXPECT_EQ(editor->wheel, -2.0f);
  EXPECT_EQ(effect.dispatch(OP_VENDOR_EXTENSION, wheelExtensionIndex, 0, nullptr, 3.0f), 0);
  EXPECT_EQ(effect.dispatch(OP_VENDOR_EXTENSION, 0, wheelExtensionValue, nullptr, 3.0f), 0);
  EXPECT_EQ(editor->wheel, -2.0f);
}

TEST_F(EffectWithEditor, NotifyingTheHostStoresTheValueFirst) {
  // The callback sees 0.25 already stored as parameter 0, so the value is written before
  // HOST_AUTOMATE is sent.
  effect.setParamValueNotifyHost(0, 0.25f);
  ASSERT_EQ(hostCalls.size(), 1u);
  EXPECT_EQ(hostCalls[0].opcode, HOST_AUTOMATE);
  EXPECT_EQ(hostCalls[0].index, 0);
  EXPECT_EQ(hostCalls[0].opt, 0.25f);
  EXPECT_EQ(hostCalls[0].storedParam0, 0.25f);
}

TEST_F(EffectWithEditor, WrappersPlaceTheirArgumentsAsTheHostExpects) {
  // With an answer of 1, the time-info wrapper returns a non-null pointer. Only four calls are
  // logged for five wrapper calls, so hostOpenFileSelector with nullptr returns false without
  // reaching the host.
  EXPECT_NE(effect.hostTimeInfo(0x600), nullptr);
  EXPECT_TRUE(effect.hostBeginEdit(5));
  EXPECT_TRUE(effect.hostEndEdit(5));
  effect.requestHostIdle();
  EXPECT_FALSE(effect.hostOpenFileSelector(nullptr));
  ASSERT_EQ(hostCalls.size(), 4u);
  EXPECT_EQ(hostCalls[0].opcode, HOST_GET_TIME_INFO);
  EXPECT_EQ(hostCalls[0].value, 0x600);
  EXPECT_EQ(hostCalls[1].opcode, HOST_BEGIN_EDIT);
  EXPECT_EQ(hostCalls[1].index, 5);
  EXPECT_EQ(hostCalls[2].opcode, HOST_END_EDIT);
  EXPECT_EQ(hostCalls[3].opcode, HOST_IDLE);
  // Once the host answers 0, hostVersion still gives 1 and isInputLinked still gives true, while
  // hostBeginEdit reports failure.
  hostAnswer = 0;
  EXPECT_EQ(effect.hostVersion(), 1);
  EXPECT_TRUE(effect.isInputLinked(0));
  EXPECT_FALSE(effect.hostBeginEdit(1));
}

TEST(EffectWithoutCallback, WrappersAnswerTheirDefaults) {
  // With a null callback the wrappers fall back to fixed defaults, yet stream settings and
  // parameter stores still take effect.
  PluginEffect effect(nullptr);
  EXPECT_EQ(effect.hostVersion(), 1);
  EXPECT_EQ(effect.hostCurrentEffectId(), 0);
  EXPECT_TRUE(effect.isInputLinked(1));
  EXPECT_TRUE(effect.isOutputLinked(1));
  EXPECT_EQ(effect.hostTimeInfo(0x600), nullptr);
  EXPECT_FALSE(effect.hostBeginEdit(0));
  effect.dispatch(OP_SET_BLOCK_AND_RATE, 0, 512, nullptr, 48000.0f);
  // The refresh calls return what OP_SET_BLOCK_AND_RATE set: 512 frames at 48000.
  EXPECT_EQ(effect.refreshSampleRate(), 48000.0f);
  EXPECT_EQ(effect.refreshBlockSize(), 512);
  effect.setParamValueNotifyHost(1, 0.5f);
  EXPECT_EQ(effect.paramValue(1), 0.5f);
}

TEST(StreamSettings, RatesAndSizesThatNoStreamHasAreIgnored) {
  PluginEffect effect(nullptr);
  // Zero, negative, NaN and infinite rates are each sent through both rate opcodes and must leave
  // the 96000 set below in place.
  const float bad[] = {0.0f, -44100.0f, std::numeric_limits<float>::quiet_NaN(),
                       std::numeric_limits<float>::infinity()};
  effect.dispatch(OP_SET_SAMPLE_RATE, 0, 0, nullptr, 96000.0f);
  effect.dispatch(OP_SET_BLOCK_SIZE, 0, 64, nullptr, 0);
  for (float rate : bad) {
    effect.dispatch(OP_SET_SAMPLE_RATE, 0, 0, nullptr, rate);
    effect.dispatch(OP_SET_BLOCK_AND_RATE, 0, 0, nullptr, rate);
    EXPECT_EQ(effect.sampleRate(), 96000.0f) << rate;
  }
  effect.dispatch(OP_SET_BLOCK_SIZE, 0, -5, nullptr, 0);
  EXPECT_EQ(effect.blockSize(), 64);
  // Block size and rate sent in one call are judged apart: 128 is taken even though -1 is refused.
  effect.dispatch(OP_SET_BLOCK_AND_RATE, 0, 128, nullptr, -1.0f);
  EXPECT_EQ(effect.blockSize(), 128);
  EXPECT_EQ(effect.sampleRate(), 96000.0f);
}

TEST(Formatting, IntegersFillEightCharacters) {
  PluginEffect effect(nullptr);
  struct Case {
    int32_t value;
    const char* text;
  };
  // Values longer than eight characters are cut or replaced: -12345678 keeps its first eight
  // characters, and 100000000 becomes " Huge!  ".
  const Case cases[] = {{99999999, "99999999"}, {-12345678, "-1234567"}, {100000000, " Huge!  "},
                        {42, "     42"},         {0, "      0"}};
  for (const Case& c : cases) {
    char text[32];
    // Filling the buffer with 'z' first means the string compare passes only if formatInt8 wrote
    // its own terminator.
    memset(text, 'z', sizeof text);
    effect.formatInt8(c.value, text);
    EXPECT_STREQ(text, c.text);
  }
}

TEST(Formatting, DecimalsUseAPointAndFitEightCharacters) {
  PluginEffect effect(nullptr);
  std::string previous = setlocale(LC_ALL, nullptr);
  // In this locale the C library's decimal mark is a comma, yet the formatter must still write a
  // point. If setlocale fails, the checks run under the previous locale.
  setlocale(LC_ALL, "de_DE.UTF-8");
  char text[32];
  effect.formatFloat8(1.5f, text);
  EXPECT_STREQ(text, "1.500000");
  effect.formatFloat8(-1234.5f, text);
  EXPECT_STREQ(text, "-1234.50");
  // 1e12 cannot fit eight characters and shows " Huge!  ", whereas -1234.5 is cut to "-1234.50". A
  // gain of 0 shows as minus infinity decibels and a gain of 1 as 0 dB.
  effect.formatFloat8(1e12f, text);
  EXPECT_STREQ(text, " Huge!  ");
  effect.formatDecibels(0.0f, text);
  EXPECT_STREQ(text, "  -oo   ");
  effect.formatDecibels(1.0f, text);
  EXPECT_STREQ(text, "0.000000");
  effect.formatPeriodAsHertz(0.0f, text);
  EXPECT_STREQ(text, "0.000000");
  // EXPECT failures do not return early, so the locale is restored even when a check above fails.
  setlocale(LC_ALL, previous.c_str());
}

}  // namespace
