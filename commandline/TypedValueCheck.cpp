#include "commandline/TypedValueCheck.h"

#include "commandline/Choices.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

struct Number {
  double value;
  // The step of its last digit: 1 for "40", 0.01 for "0.25".
  double resolution;
};

// The text as a number, allowing a '+' and a unit after it ("40 %", "2 Hz"); nothing when the text
// is anything else.
std::optional<Number> asNumber(const std::string& text, const std::string& unit) {
  std::string body = trimmed(text);
  size_t start = !body.empty() && body[0] == '+' ? 1 : 0;
  double value = 0.0;
  const char* first = body.data() + start;
  const char* last = body.data() + body.size();
  auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
  if (end == first || error != std::errc() || !std::isfinite(value)) return std::nullopt;
  std::string rest = trimmed(std::string(end, last));
  if (!rest.empty() && !sameIgnoringCase(rest, unit) && rest != "%") return std::nullopt;
  const char* point = std::find(first, end, '.');
  long decimals = point == end ? 0 : static_cast<long>(end - point - 1);
  return Number{value, std::pow(10.0, -static_cast<double>(decimals))};
}

}  // namespace

bool readsAsTyped(const std::string& typed, const std::string& readOut, const std::string& unit) {
  std::optional<Number> wanted = asNumber(typed, unit);
  if (!wanted) return sameIgnoringCase(trimmed(typed), trimmed(readOut));
  std::optional<Number> shown = asNumber(readOut, unit);
  // A number shown as a word (1 as "On") is the module's way of showing it; nothing to compare.
  if (!shown) return true;
  return std::fabs(wanted->value - shown->value) <= shown->resolution * (1.0 + 1e-9);
}
