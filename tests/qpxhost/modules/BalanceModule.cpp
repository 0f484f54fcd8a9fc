// A healthy module with parameters of its own, unlike Dravenhol's in names, units, order and texts:
// validate must pass it as it passes Dravenhol, knowing nothing of either. Each output is its own
// input times Level, Trim and its side of Balance, its polarity inverted by the Polarity switch.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "TestModuleEntry.h"
#include "plugin/ExtendedEffectBase.h"
#include "plugin/FourCharCode.h"
#include "plugin/HostText.h"

namespace {

// Indexes into Program::values and paramTexts; ParamTotal is the parameter count.
enum Param { Level, Balance, Trim, Polarity, ParamTotal };

constexpr int32_t programTotal = 2;
// Converts a 0..1 value to percent for read-outs and typed text.
constexpr float percentPerUnit = 100.0f;
// Trim spans -12 to +12 dB over its 0..1 range.
constexpr float trimRangeDb = 12.0f;
// Polarity counts as on from 0.5 upward, in both the read-out and the processing.
constexpr float switchThreshold = 0.5f;
// One byte short of the host buffer, leaving room for the terminator.
constexpr size_t longestProgramName = hostTextCapacity - 1;

struct ParamText {
  const char* name;
  const char* unit;
};

// Listed in Param order, so an index reads its own name and unit.
constexpr ParamText paramTexts[ParamTotal] = {{"Level", "%"}, {"Balance", "L/R"}, {"Trim", "dB"}, {"Polarity", ""}};

// Each program keeps its own name and values, so selecting a program switches every parameter at
// once.
struct Program {
  char name[hostTextCapacity];
  float values[ParamTotal];
};

float unitValue(float value) {
  if (std::isnan(value)) return 0.0f;
  return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

// 0 gives -12 dB, 0.5 gives 0 dB, 0.6 gives 2.4 dB.
float trimDb(float value) { return (value * 2.0f - 1.0f) * trimRangeDb; }

class BalanceEffect : public ExtendedEffectBase {
 public:
  explicit BalanceEffect(HostCallback callback)
      : ExtendedEffectBase(callback, programTotal, ParamTotal),
        programs_{{"Straight", {1.0f, 0.5f, 0.5f, 0.0f}}, {"Left Lean", {0.8f, 0.25f, 0.6f, 1.0f}}} {
    setInputCount(2);
    setOutputCount(2);
    setEffectId(fourCharCode("QhBa"));
    setFlagOverwriting(true);
  }

  // Unknown indices are ignored; values are stored clamped, so paramValue returns the clamped
  // value.
  void setParamValue(int32_t index, float value) override {
    if (isParam(index)) current().values[index] = unitValue(value);
  }
  float paramValue(int32_t index) override { return isParam(index) ? current().values[index] : 0.0f; }

  int32_t programIndex() override { return program_; }
  void selectProgram(int32_t program) override {
    // An out-of-range program is ignored, so program_ stays a valid index into programs_.
    if (program >= 0 && program < programTotal) program_ = program;
  }
  void renameProgram(char* text) override {
    if (text == nullptr) return;
    std::strncpy(current().name, text, longestProgramName);
    // strncpy leaves no terminator when the text is that long or longer, so it is written here.
    current().name[longestProgramName] = '\0';
  }
  void writeProgramName(char* text) override { writeHostText(text, current().name); }
  bool writeProgramNameAt(int32_t, int32_t index, char* text) override {
    // The first argument is not used; a bad index or a null buffer gives false.
    if (index < 0 || index >= programTotal || text == nullptr) return false;
    writeHostText(text, programs_[index].name);
    return true;
  }

  void writeParamName(int32_t index, char* text) override { writeHostText(text, isParam(index) ? paramTexts[index].name : ""); }
  void writeParamUnit(int32_t index, char* text) override { writeHostText(text, isParam(index) ? paramTexts[index].unit : ""); }
  void writeParamValueText(int32_t index, char* text) override {
    if (!isParam(index)) return writeHostText(text, "");
    float value = paramValue(index);
    switch (index) {
      // The cast truncates toward zero, so 0.8 reads 80.
      case Level: return writeHostInt(text, static_cast<long long>(value * percentPerUnit));
      // Balance reads -100 (full left) to 100 (full right): 0.25 gives -50.
      case Balance: return writeHostInt(text, std::lround((value * 2.0f - 1.0f) * percentPerUnit));
      case Trim: return writeFixedWidth8(trimDb(value), text);
      default: return writeHostText(text, value < switchThreshold ? "Normal" : "Invert");
    }
  }
  // Only Level takes a typed number: its percent.
  bool paramFromText(int32_t index, char* text) override {
    // false tells the host that no other parameter takes text; a null text is accepted and changes
    // nothing.
    if (index != Level) return false;
    if (text == nullptr) return true;
    char* end = nullptr;
    double percent = std::strtod(text, &end);
    // Text that does not start with a number, or is not finite, leaves Level as it was; "50" gives
    // 0.5, and "250" is clamped to 1.
    if (end != text && std::isfinite(percent)) setParamValue(Level, static_cast<float>(percent / percentPerUnit));
    return true;
  }

  void processAdding(float** inputs, float** outputs, int32_t frames) override { process(inputs, outputs, frames, true); }
  void processOverwriting(float** inputs, float** outputs, int32_t frames) override {
    process(inputs, outputs, frames, false);
  }

 private:
  static bool isParam(int32_t index) { return index >= 0 && index < ParamTotal; }
  Program& current() { return programs_[program_]; }

  // For Left Lean, Balance 0.25 gives side -0.5, and Trim 0.6 gives 2.4 dB, about ×1.318. With
  // Level 0.8 and Polarity inverted, common is about -1.054. Left keeps the full gain and right
  // gets half, about -0.527; side above 0 would cut the left instead.
  void process(float** inputs, float** outputs, int32_t frames, bool adding) {
    const float* values = current().values;
    float side = values[Balance] * 2.0f - 1.0f;
    float common = values[Level] * std::pow(10.0f, trimDb(values[Trim]) / 20.0f) *
                   (values[Polarity] < switchThreshold ? 1.0f : -1.0f);
    const float gains[2] = {common * (side > 0.0f ? 1.0f - side : 1.0f), common * (side < 0.0f ? 1.0f + side : 1.0f)};
    for (int32_t c = 0; c < 2; ++c) {
      for (int32_t i = 0; i < frames; ++i) {
        // Each frame reads its input before writing that frame's output, so in-place buffers give
        // the same result.
        float out = inputs[c][i] * gains[c];
        outputs[c][i] = adding ? outputs[c][i] + out : out;
      }
    }
  }

  Program programs_[programTotal];
  int32_t program_ = 0;
};

}  // namespace

extern "C" EffectRecord* createTestEffectRecord(HostCallback callback) {
  return createRecordOf<BalanceEffect>(callback);
}
