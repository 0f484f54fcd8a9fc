/*
 * Checks what the effect's dispatch function answers for each opcode, through a test host. One
 * table of opcode cases, covering the first- and second-generation opcodes and unknown numbers, is
 * fed through expectAnswers with a zeroed text buffer for each call. Further tests cover program
 * indexes out of range, null text pointers, text bounded to 65 bytes, and close releasing the
 * effect record. Each test gets a fresh host and effect from the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "support/TestHost.h"
#include "core/Version.h"
#include "plugin/Opcodes.h"

namespace {

class Dispatch : public ::testing::Test {
 protected:
  TestHost host;
  // Initialized after host because it is declared after it, so host.entry() is ready when the
  // effect is built.
  HostedEffect effect{host.entry(), host};
};

struct OpcodeCase {
  int32_t opcode;
  int32_t index;
  int32_t value;
  float opt;
  intptr_t expected;
};

// The vendor version hosts read from a version text: "1.2.3" is 1203.
intptr_t vendorVersionOf(const std::string& text) {
  int major = 0, minor = 0, patch = 0;
  // Parts missing from the text stay 0, so "2.5" gives 2 * 1000 + 5 * 100 = 2500.
  sscanf(text.c_str(), "%d.%d.%d", &major, &minor, &patch);
  return major * 1000 + minor * 100 + patch;
}

// Text-taking opcodes get a buffer; the effect has no editor, so editor opcodes answer 0.
void expectAnswers(HostedEffect& effect, const std::initializer_list<OpcodeCase>& cases) {
  for (const OpcodeCase& c : cases) {
    // A fresh zeroed buffer for each case, so one opcode's text cannot leak into the next.
    char buffer[hostTextBufferSize] = {};
    EXPECT_EQ(effect.dispatch(c.opcode, c.index, c.value, buffer, c.opt), c.expected) << "opcode " << c.opcode;
  }
}

TEST_F(Dispatch, FirstGenerationOpcodesAnswerAsTheBaseTableSays) {
  expectAnswers(effect, {
      {OP_OPEN, 0, 0, 0, 0},
      {OP_SET_PROGRAM, 0, 3, 0, 0},
      {OP_GET_PROGRAM, 0, 0, 0, 3},
      {OP_SET_PROGRAM_NAME, 0, 0, 0, 0},
      {OP_GET_PROGRAM_NAME, 0, 0, 0, 0},
      {OP_GET_PARAM_UNIT, 0, 0, 0, 0},
      {OP_GET_PARAM_TEXT, 0, 0, 0, 0},
      {OP_GET_PARAM_NAME, 0, 0, 0, 0},
      {OP_GET_METER, 0, 0, 0, 0},
      {OP_SET_SAMPLE_RATE, 0, 0, 48000.0f, 0},
      {OP_SET_BLOCK_SIZE, 0, 256, 0, 0},
      {OP_SET_ACTIVE, 0, 1, 0, 0},
      {OP_SET_ACTIVE, 0, 0, 0, 0},
      {OP_EDITOR_GET_RECT, 0, 0, 0, 1},
      {OP_EDITOR_OPEN, 0, 0, 0, 1},
      {OP_EDITOR_CLOSE, 0, 0, 0, 0},
      {16, 0, 0, 0, 0}, {17, 0, 0, 0, 0}, {18, 0, 0, 0, 0},
      {OP_EDITOR_IDLE, 0, 0, 0, 0},
      {20, 0, 0, 0, 0}, {21, 0, 0, 0, 0},
      {OP_IDENTIFY, 0, 0, 0, 0x4e764566},
      {OP_IDENTIFY, 7, -3, 2.5f, 0x4e764566},
      {OP_GET_STATE_BLOCK, 0, 0, 0, 0},
      {OP_SET_STATE_BLOCK, 0, 0, 0, 0},
  });
}

TEST_F(Dispatch, SecondGenerationOpcodesAnswerAsTheExtendedTableSays) {
  expectAnswers(effect, {
      {OP_PROCESS_EVENTS, 0, 0, 0, 0},
      {OP_CAN_AUTOMATE, 4, 0, 0, 1},
      {OP_PARAM_FROM_TEXT, 0, 0, 0, 1},
      {OP_PARAM_FROM_TEXT, 9, 0, 0, 0},
      {OP_GET_CATEGORY_COUNT, 0, 0, 0, 1},
      {OP_GET_PROGRAM_NAME_AT, 2, 0, 0, 1},
      {OP_GET_PROGRAM_NAME_AT, 9, 0, 0, 0},
      {OP_GET_PROGRAM_NAME_AT, -1, 0, 0, 0},
      {OP_COPY_PROGRAM, 1, 0, 0, 0},
      {OP_INPUT_LINKED, 0, 0, 0, 1},
      {OP_INPUT_LINKED, 5, 1, 0, 1},
      {OP_OUTPUT_LINKED, 1, 1, 0, 1},
      {OP_GET_INPUT_INFO, 0, 0, 0, 0},
      {OP_GET_OUTPUT_INFO, 0, 0, 0, 0},
      {OP_GET_CATEGORY, 0, 0, 0, 1},
      {OP_GET_POSITION, 0, 0, 0, 0},
      {OP_GET_DESTINATION, 0, 0, 0, 0},
      {OP_OFFLINE_ANNOUNCE, 1, 2, 0, 0},
      {OP_OFFLINE_SETUP, 0, 2, 0, 0},
      {OP_OFFLINE_EXECUTE, 0, 2, 0, 0},
      {OP_PROCESS_VARIABLE, 0, 0, 0, 0},
      {OP_SET_SPEAKER_LAYOUT, 0, 0, 0, 0},
      {OP_SET_BLOCK_AND_RATE, 0, 512, 48000.0f, 1},
      {OP_SET_BYPASS, 0, 1, 0, 0},
      {OP_GET_EFFECT_NAME, 0, 0, 0, 0},
      {OP_GET_ERROR_TEXT, 0, 0, 0, 0},
      {OP_GET_VENDOR_TEXT, 0, 0, 0, 1},
      {OP_GET_PRODUCT_TEXT, 0, 0, 0, 0},
      {OP_GET_VENDOR_VERSION, 0, 0, 0, vendorVersionOf(versionText)},
      {OP_VENDOR_EXTENSION, wheelExtensionIndex, wheelExtensionValue, 1.0f, 0},
      {OP_SUPPORTS, 0, 0, 0, 0},
      {OP_GET_TAIL, 0, 0, 0, 0},
      {OP_IDLE, 0, 0, 0, 0},
      {OP_GET_ICON, 0, 0, 0, 0},
      {OP_MOVE_VIEW, 10, 10, 0, 0},
      {OP_GET_PARAM_PROPERTIES, 0, 0, 0, 0},
      {OP_KEYS_WANTED, 0, 0, 0, 1},
      {OP_GET_INTERFACE_VERSION, 0, 0, 0, 2200},
      {OP_EDITOR_KEY_DOWN, 65, 0x1234, 3.9f, -1},
      {OP_EDITOR_KEY_UP, 65, 0x1234, 3.9f, -1},
      {OP_EDITOR_KNOB_MODE, 0, 2, 0, 1},
      {OP_GET_NOTE_PROGRAM_NAME, 0, 0, 0, 0},
      {OP_GET_CURRENT_NOTE_PROGRAM, 0, 0, 0, -1},
      {OP_GET_NOTE_PROGRAM_CATEGORY, 0, 0, 0, 0},
      {OP_NOTE_PROGRAMS_CHANGED, 0, 0, 0, 0},
      {OP_GET_NOTE_KEY_NAME, 0, 0, 0, 0},
      {OP_BEGIN_PROGRAM_LOAD, 0, 0, 0, 0},
      {OP_END_PROGRAM_LOAD, 0, 0, 0, 0},
  });
}

TEST_F(Dispatch, UnknownOpcodesAnswerZero) {
  // Numbers past the tables, a large one and a negative one all answer 0, even with non-zero
  // arguments.
  expectAnswers(effect, {{69, 0, 0, 0, 0}, {70, 1, 1, 1.0f, 0}, {1000, 0, 0, 0, 0}, {-1, 0, 0, 0, 0}});
}

TEST_F(Dispatch, ProgramSelectionIgnoresIndexesOutsideTheProgramList) {
  // Each refused index leaves the program at 0.
  for (int32_t program : {9, -1, 100}) {
    EXPECT_EQ(effect.dispatch(OP_SET_PROGRAM, 0, program), 0);
    EXPECT_EQ(effect.dispatch(OP_GET_PROGRAM), 0) << program;
  }
  // 8 is accepted while 9 was refused, so 8 is the last index in the list.
  effect.dispatch(OP_SET_PROGRAM, 0, 8);
  EXPECT_EQ(effect.dispatch(OP_GET_PROGRAM), 8);
}

// Every text opcode must accept a null buffer without touching memory.
TEST_F(Dispatch, NullTextPointersAreIgnored) {
  const std::initializer_list<OpcodeCase> cases = {
      {OP_SET_PROGRAM_NAME, 0, 0, 0, 0},     {OP_GET_PROGRAM_NAME, 0, 0, 0, 0},
      {OP_GET_PARAM_UNIT, 4, 0, 0, 0},       {OP_GET_PARAM_TEXT, 4, 0, 0, 0},
      {OP_GET_PARAM_NAME, 4, 0, 0, 0},       {OP_PARAM_FROM_TEXT, 0, 0, 0, 1},
      {OP_GET_PROGRAM_NAME_AT, 0, 0, 0, 0},  {OP_GET_EFFECT_NAME, 0, 0, 0, 0},
      {OP_GET_VENDOR_TEXT, 0, 0, 0, 1},      {OP_GET_PRODUCT_TEXT, 0, 0, 0, 0},
      {OP_SUPPORTS, 0, 0, 0, 0},
  };
  for (const OpcodeCase& c : cases) {
    // Passes nullptr as the text pointer for every case.
    EXPECT_EQ(effect.dispatch(c.opcode, c.index, c.value, nullptr, c.opt), c.expected) << "opcode " << c.opcode;
  }
  // The null set-name call left the default name, and the null text conversion left parameter 0 at
  // 0.8.
  EXPECT_EQ(effect.readText(OP_GET_PROGRAM_NAME), "Default");
  EXPECT_EQ(effect.param(0), 0.8f);
}

// Hosts size their own buffers; the module promises never to write past 65 bytes.
TEST_F(Dispatch, NoTextIsWrittenPastItsBound) {
  constexpr size_t bound = 65;
  char longName[200];
  // 199 'x' characters and a terminator, so the getters below have a name far longer than the
  // bound to copy.
  memset(longName, 'x', sizeof longName - 1);
  longName[sizeof longName - 1] = '\0';
  effect.dispatch(OP_SET_PROGRAM_NAME, 0, 0, longName);
  for (int32_t opcode : {OP_GET_PROGRAM_NAME, OP_GET_PARAM_UNIT, OP_GET_PARAM_TEXT, OP_GET_PARAM_NAME,
                         OP_GET_PROGRAM_NAME_AT, OP_GET_VENDOR_TEXT}) {
    // Indexes from -1 to 10 include ones outside the program and parameter lists.
    for (int32_t index = -1; index <= 10; ++index) {
      char buffer[256];
      // Filled with the 0x5A sentinel. Any byte at or past the bound that no longer holds it was
      // written by the opcode.
      memset(buffer, 0x5A, sizeof buffer);
      effect.dispatch(opcode, index, 0, buffer);
      for (size_t i = bound; i < sizeof buffer; ++i) {
        ASSERT_EQ(buffer[i], 0x5A) << "opcode " << opcode << " index " << index << " wrote byte " << i;
      }
    }
  }
}

TEST_F(Dispatch, CloseFreesTheEffectAndAnswersOne) {
  EXPECT_EQ(effect.close(), 1);
  // After close, the host no longer has an effect record.
  EXPECT_EQ(effect.record(), nullptr);
}

}  // namespace
