/*
 * Checks programs and the parameter interface through opcodes. Every value read back must lie in
 * 0..1, whatever is set or typed. Read-outs that surveyParameters finds in percent must come back
 * from their own text. Each check makes its own instance, and random values and texts come from
 * the context's generator, so one seed replays them.
 */
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "checks/ParameterSurvey.h"
#include "checks/Validation.h"
#include "plugin/Opcodes.h"

namespace {

constexpr float checkRate = 44100.0f;
constexpr int32_t checkBlock = 512;

// Whole-percent read-outs lose up to 0.01, plus a margin for float rounding: 0.837 read as 83 and
// typed back lands at 0.83, which is 0.007 away.
constexpr float readOutTolerance = 0.01f + 1e-6f;
constexpr int randomRounds = 200;

void requireInUnitRange(HostedEffect& effect, int32_t param, const std::string& after) {
  float value = effect.param(param);
  // NaN fails both comparisons, so it is reported like a value outside 0..1.
  if (value >= 0.0f && value <= 1.0f) return;
  char text[32];
  snprintf(text, sizeof text, "%g", static_cast<double>(value));
  throw CheckFailure("parameter " + std::to_string(param) + " reads " + text + " after " + after);
}

void checkParamValues(HostedEffect& effect, int32_t program) {
  for (int32_t i = 0; i < effect.record()->paramCount; ++i) {
    requireInUnitRange(effect, i, "selecting program " + std::to_string(program));
  }
}

void checkPrograms(ValidationContext& context) {
  CheckedEffect effect(context, checkRate, checkBlock);
  const int32_t programs = effect->record()->programCount;
  for (int32_t p = 0; p < programs; ++p) {
    effect->dispatch(OP_SET_PROGRAM, 0, p);
    intptr_t current = effect->dispatch(OP_GET_PROGRAM);
    if (current != p) throw CheckFailure("selected program " + std::to_string(p) + ", read back " + std::to_string(current));
    std::string name = effect->readText(OP_GET_PROGRAM_NAME);
    if (name.empty()) throw CheckFailure("program " + std::to_string(p) + " has no name");
    checkParamValues(*effect, p);
  }
  // The last program stays selected after the loop, and one past the end and -1 must leave it
  // there. With 4 programs, both must read back 3.
  for (int32_t outside : {programs, -1}) {
    effect->dispatch(OP_SET_PROGRAM, 0, outside);
    if (effect->dispatch(OP_GET_PROGRAM) != programs - 1) {
      throw CheckFailure("selecting program " + std::to_string(outside) + ", which does not exist, changed the program");
    }
  }
}

// A read-out in percent, typed back, must give the value it showed.
void checkTypedReadOuts(ValidationContext& context, const std::vector<int32_t>& percents) {
  CheckedEffect effect(context, checkRate, checkBlock);
  // Both ends, values near whole-percent steps and just below 1, then 40 random ones.
  std::vector<float> values = {0.0f, 0.005f, 0.01f, 0.25f, 0.5f, 0.837f, 0.999f, 1.0f};
  for (int round = 0; round < 40; ++round) values.push_back(context.uniform(0.0f, 1.0f));
  for (int32_t param : percents) {
    for (float value : values) {
      effect->setParam(param, value);
      std::string readOut = effect->readText(OP_GET_PARAM_TEXT, param);
      // Moved away first, so a typed text the module ignores leaves 1 - value and fails, unless
      // value lies within the tolerance of 0.5.
      effect->setParam(param, 1.0f - value);
      // A writable, null-terminated copy, since the opcode takes a char pointer.
      std::vector<char> typed(readOut.begin(), readOut.end());
      typed.push_back('\0');
      effect->dispatch(OP_PARAM_FROM_TEXT, param, 0, typed.data());
      float landed = effect->param(param);
      if (std::fabs(landed - value) <= readOutTolerance) continue;
      char detail[160];
      snprintf(detail, sizeof detail, "parameter %d at %g reads \"%s\", which typed back gives %g", param,
               static_cast<double>(value), readOut.c_str(), static_cast<double>(landed));
      throw CheckFailure(detail);
    }
  }
}

void checkRandomValues(ValidationContext& context) {
  CheckedEffect effect(context, checkRate, checkBlock);
  const float inf = std::numeric_limits<float>::infinity();
  // Out of range, negative zero, huge, infinite, NaN, the smallest subnormal and the float just
  // above 1, then 200 random values in -10..10.
  std::vector<float> values = {-1.0f, 2.0f, -0.0f, 1e30f, -1e30f, inf, -inf, std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::denorm_min(), 1.0000001f};
  for (int round = 0; round < randomRounds; ++round) values.push_back(context.uniform(-10.0f, 10.0f));
  for (int32_t i = 0; i < effect->record()->paramCount; ++i) {
    for (float value : values) {
      effect->setParam(i, value);
      char setting[48];
      snprintf(setting, sizeof setting, "setting %g", static_cast<double>(value));
      // Checked right after each set, so any value stored unclamped fails by itself.
      requireInUnitRange(*effect, i, setting);
    }
  }
}

// Garbage texts go into the report line; control bytes would garble the terminal.
std::string printable(const std::string& text) {
  std::string shown;
  for (unsigned char c : text) {
    char escaped[8];
    snprintf(escaped, sizeof escaped, "\\x%02x", c);
    // Bytes from space to tilde stay as they are; others become \x and two hex digits, e.g. a tab
    // becomes \x09.
    shown += (c >= 0x20 && c < 0x7f) ? std::string(1, static_cast<char>(c)) : std::string(escaped);
  }
  return shown;
}

std::string randomGarbage(ValidationContext& context) {
  std::string text(static_cast<size_t>(context.below(80) + 1), ' ');
  // The + 1 keeps 0 out of every byte, so no byte ends the text early once it is typed.
  for (char& c : text) c = static_cast<char>(context.below(255) + 1);
  return text;
}

std::string randomNumberText(ValidationContext& context) {
  char text[48];
  // The precision from context.below(8) varies the decimals, so whole numbers and fractions are
  // both typed.
  snprintf(text, sizeof text, "%.*f", context.below(8), static_cast<double>(context.uniform(-1000.0f, 1000.0f)));
  return text;
}

void checkRandomTexts(ValidationContext& context) {
  CheckedEffect effect(context, checkRate, checkBlock);
  std::vector<std::string> texts = {"",     "abc",  "-5",   "150",  "1e30",     "-1e30", "nan",  "-nan",
                                    "inf",  "-inf", "0x1p3", "  42", "12abc",   "0,5",   "50 %", ".",
                                    "-",    "+",    "1e",   "e5",   "99999999999999999999999999999999999"};
  for (int round = 0; round < randomRounds; ++round) {
    // Odd rounds give garbage bytes and even rounds give number texts, 100 of each.
    texts.push_back(round % 2 ? randomGarbage(context) : randomNumberText(context));
  }
  for (int32_t i = 0; i < effect->record()->paramCount; ++i) {
    for (const std::string& text : texts) {
      std::vector<char> typed(text.begin(), text.end());
      typed.push_back('\0');
      effect->dispatch(OP_PARAM_FROM_TEXT, i, 0, typed.data());
      requireInUnitRange(*effect, i, "typing \"" + printable(text) + "\"");
    }
  }
}

}  // namespace

void runParameterChecks(ValidationContext& context, ValidationReport& report) {
  report.run("every program selected, named and read back", [&] { checkPrograms(context); });
  // A temporary instance is surveyed and dropped once the percent indices are taken.
  std::vector<int32_t> percents = surveyParameters(*CheckedEffect(context, checkRate, checkBlock)).percents;
  if (percents.empty()) {
    report.skip("percentage read-outs typed back", "no parameter of the module reads in percent");
  } else {
    report.run("percentage read-outs typed back land within 0.01", [&] { checkTypedReadOuts(context, percents); });
  }
  report.run("random parameter values stay within 0..1", [&] { checkRandomValues(context); });
  report.run("random typed texts stay within 0..1", [&] { checkRandomTexts(context); });
}
