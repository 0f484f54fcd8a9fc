/*
 * Asks a module for each text a host reads, per program and per parameter, and checks every answer
 * against the interface's length limit in a buffer filled with canary bytes; it then renames a
 * program with an overlong name and checks the identity texts. A second check sends every text
 * opcode a null pointer inside an IsolatedCheck, naming each call as a step first, then requires
 * the program name and every parameter value to be unchanged. Parameters moved for sample
 * read-outs are put back before the next parameter is tested.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "checks/IsolatedCheck.h"
#include "checks/Validation.h"
#include "plugin/Opcodes.h"

namespace {

constexpr float checkRate = 44100.0f;
constexpr int32_t checkBlock = 512;

// What a module may write into a host's buffer, terminator included: a program name of 64
// characters; parameter names, units and read-outs of 12; vendor, product and effect names of 64.
constexpr size_t programNameBytes = 65;
constexpr size_t paramTextBytes = 13;
constexpr size_t identityTextBytes = 65;

// Far larger than any limit, so that an overlong text shows instead of overrunning the buffer.
constexpr size_t bufferBytes = 512;
// A byte the module writes with this same value after the terminator goes unseen.
constexpr char canary = static_cast<char>(0xA5);
constexpr int readOutValues = 24;

struct TextQuery {
  int32_t opcode;
  int32_t index;
  // The buffer size the interface allows, terminator included, so the longest text that passes has
  // limit - 1 characters.
  size_t limit;
  std::string what;
};

// Asks for a text in a buffer full of canary bytes: the text must fit its limit, end with a
// terminator, and leave every byte after the terminator as it was.
void checkText(HostedEffect& effect, const TextQuery& query) {
  std::vector<char> buffer(bufferBytes, canary);
  effect.dispatch(query.opcode, query.index, 0, buffer.data());
  // A buffer left all canary means the opcode was not answered, which passes; an empty text still
  // writes its terminator and is checked.
  if (std::all_of(buffer.begin(), buffer.end(), [](char c) { return c == canary; })) return;  // not answered
  auto terminator = std::find(buffer.begin(), buffer.end(), '\0');
  if (terminator == buffer.end()) {
    throw CheckFailure(query.what + " has no terminator within " + std::to_string(bufferBytes) + " bytes");
  }
  size_t length = static_cast<size_t>(terminator - buffer.begin());
  // With paramTextBytes of 13, a 12-character read-out passes (13 bytes) and a 13-character one
  // fails, reported as allowing 12.
  if (length + 1 > query.limit) {
    throw CheckFailure(query.what + " \"" + std::string(buffer.begin(), terminator) + "\" has " + std::to_string(length) +
                       " characters; the interface allows " + std::to_string(query.limit - 1));
  }
  // Every byte after the terminator, up to the end of the 512-byte buffer, must still hold the
  // canary.
  auto written = std::find_if(terminator + 1, buffer.end(), [](char c) { return c != canary; });
  if (written != buffer.end()) {
    throw CheckFailure(query.what + " wrote byte " + std::to_string(written - buffer.begin()) +
                       ", past its terminator at byte " + std::to_string(length));
  }
}

std::string shortNumber(float value) {
  char text[32];
  snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

void checkParamTexts(ValidationContext& context, HostedEffect& effect, int32_t program) {
  for (int32_t i = 0; i < effect.record()->paramCount; ++i) {
    std::string where = " of parameter " + std::to_string(i) + " in program " + std::to_string(program);
    checkText(effect, {OP_GET_PARAM_NAME, i, paramTextBytes, "the name" + where});
    checkText(effect, {OP_GET_PARAM_UNIT, i, paramTextBytes, "the unit" + where});
    // Restored after the read-outs, so later parameters and programs see the setting the module
    // had.
    float kept = effect.param(i);
    for (int round = 0; round < readOutValues; ++round) {
      // Rounds 0 to 2 give 0, 0.5 and 1; the other 21 values come uniform in [0, 1) from the
      // seeded source.
      float value = round < 3 ? static_cast<float>(round) * 0.5f : context.uniform(0.0f, 1.0f);
      effect.setParam(i, value);
      checkText(effect, {OP_GET_PARAM_TEXT, i, paramTextBytes, "the read-out" + where + " at " + shortNumber(value)});
    }
    effect.setParam(i, kept);
  }
}

void checkTextLimits(ValidationContext& context) {
  CheckedEffect effect(context, checkRate, checkBlock);
  const int32_t programs = effect->record()->programCount;
  for (int32_t p = 0; p < programs; ++p) {
    // The first query passes no program index and relies on the program just made current; the
    // second passes p, so both name the same program.
    effect->dispatch(OP_SET_PROGRAM, 0, p);
    checkText(*effect, {OP_GET_PROGRAM_NAME, 0, programNameBytes, "the name of program " + std::to_string(p)});
    checkText(*effect, {OP_GET_PROGRAM_NAME_AT, p, programNameBytes, "the listed name of program " + std::to_string(p)});
    checkParamTexts(context, *effect, p);
  }
  // The 100-character name goes to whichever program the loop left current; reading it back must
  // give at most 64 characters.
  std::string longName(100, 'n');
  effect->dispatch(OP_SET_PROGRAM_NAME, 0, 0, longName.data());
  checkText(*effect, {OP_GET_PROGRAM_NAME, 0, programNameBytes, "a program renamed with 100 characters"});
  checkText(*effect, {OP_GET_VENDOR_TEXT, 0, identityTextBytes, "the vendor text"});
  checkText(*effect, {OP_GET_PRODUCT_TEXT, 0, identityTextBytes, "the product text"});
  checkText(*effect, {OP_GET_EFFECT_NAME, 0, identityTextBytes, "the effect name"});
}

struct NullTextOpcode {
  int32_t opcode;
  const char* name;
  // True sends the opcode once per parameter index; false sends it once with index 0.
  bool perParam;
};

constexpr NullTextOpcode nullTextOpcodes[] = {
    {OP_SET_PROGRAM_NAME, "OP_SET_PROGRAM_NAME", false}, {OP_GET_PROGRAM_NAME, "OP_GET_PROGRAM_NAME", false},
    {OP_GET_PARAM_UNIT, "OP_GET_PARAM_UNIT", true},      {OP_GET_PARAM_TEXT, "OP_GET_PARAM_TEXT", true},
    {OP_GET_PARAM_NAME, "OP_GET_PARAM_NAME", true},      {OP_PARAM_FROM_TEXT, "OP_PARAM_FROM_TEXT", true},
    {OP_GET_PROGRAM_NAME_AT, "OP_GET_PROGRAM_NAME_AT", false}, {OP_GET_EFFECT_NAME, "OP_GET_EFFECT_NAME", false},
    {OP_GET_VENDOR_TEXT, "OP_GET_VENDOR_TEXT", false},   {OP_GET_PRODUCT_TEXT, "OP_GET_PRODUCT_TEXT", false},
    {OP_SUPPORTS, "OP_SUPPORTS", false},
};

// A host may pass no buffer at all; the module must neither write through it nor change anything.
void checkNullTexts(ValidationContext& context, IsolatedCheck& isolated) {
  CheckedEffect effect(context, checkRate, checkBlock);
  // The name and every parameter value are taken before any null dispatch, for the comparison
  // after them.
  std::string name = effect->readText(OP_GET_PROGRAM_NAME);
  std::vector<float> values;
  for (int32_t i = 0; i < effect->record()->paramCount; ++i) values.push_back(effect->param(i));
  for (const NullTextOpcode& op : nullTextOpcodes) {
    int32_t indexes = op.perParam ? effect->record()->paramCount : 1;
    for (int32_t index = 0; index < indexes; ++index) {
      // The step is named before its dispatch, with the opcode's name and number and, for
      // per-parameter opcodes, the index.
      isolated.step(std::string(op.name) + " (" + std::to_string(op.opcode) + ")" +
                    (op.perParam ? " for parameter " + std::to_string(index) : "") + " with a null text");
      effect->dispatch(op.opcode, index, 0, nullptr);
    }
  }
  if (effect->readText(OP_GET_PROGRAM_NAME) != name) throw CheckFailure("renaming with a null text changed the name");
  for (int32_t i = 0; i < effect->record()->paramCount; ++i) {
    // Exact comparison: a module that ignores the null text leaves each value as it was.
    if (effect->param(i) != values[static_cast<size_t>(i)]) {
      throw CheckFailure("typing a null text changed parameter " + std::to_string(i));
    }
  }
}

}  // namespace

void runTextChecks(ValidationContext& context, ValidationReport& report) {
  report.run("texts fit the interface's limits and nothing is written past their terminator",
             [&] { checkTextLimits(context); });
  // Only this check runs under IsolatedCheck; the limits check above runs directly.
  report.run("null text pointers are ignored",
             [&] { IsolatedCheck::run([&](IsolatedCheck& isolated) { checkNullTexts(context, isolated); }); });
}
