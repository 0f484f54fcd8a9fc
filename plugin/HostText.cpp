#include "plugin/HostText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

void writeHostText(char* text, const char* source) {
  if (text == nullptr) return;
  size_t length = strnlen(source, hostTextCapacity - 1);
  memcpy(text, source, length);
  text[length] = '\0';
}

void writeHostInt(char* text, long long value, const char* format, size_t capacity) {
  if (text == nullptr) return;
  snprintf(text, capacity, format, value);
}

namespace {

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool startsWithIgnoringCase(const char* text, const char* word) {
  for (; *word != '\0'; ++text, ++word) {
    char c = *text;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != *word) return false;
  }
  return true;
}

// A number too large or too small for a double: what strtod would answer, without its locale.
double outOfRangeValue(const char* first, const char* last, bool negative) {
  const char* exponent = std::find_if(first, last, [](char c) { return c == 'e' || c == 'E'; });
  bool tiny = exponent != last && exponent + 1 != last && exponent[1] == '-';
  double magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  return negative ? -magnitude : magnitude;
}

}  // namespace

bool readLeadingNumber(const char* text, double& value) {
  if (text == nullptr) return false;
  while (isSpace(*text)) ++text;
  bool negative = *text == '-';
  if (*text == '+' || *text == '-') ++text;
  // from_chars reads "inf" and "nan" but not a sign, so the sign is applied here.
  if (startsWithIgnoringCase(text, "inf")) {
    value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return true;
  }
  if (startsWithIgnoringCase(text, "nan")) {
    value = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  const char* last = text + strlen(text);
  double magnitude = 0.0;
  auto [end, error] = std::from_chars(text, last, magnitude, std::chars_format::general);
  if (end == text) return false;
  value = error == std::errc::result_out_of_range ? outOfRangeValue(text, end, negative)
                                                  : (negative ? -magnitude : magnitude);
  return true;
}

void writeFixedWidth8(double value, char* text) {
  if (text == nullptr) return;
  constexpr size_t width = 8;
  char digits[64];
  if (!std::isfinite(value)) {
    writeHostText(text, std::isnan(value) ? "   nan  " : (value > 0 ? "   inf  " : "  -inf  "));
    return;
  }
  // As many decimals as fit: try from six down to none.
  for (int decimals = 6; decimals >= 0; --decimals) {
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    if (error == std::errc() && static_cast<size_t>(end - digits) <= width) {
      *end = '\0';
      writeHostText(text, digits);
      return;
    }
  }
  writeHostText(text, " Huge!  ");
}
