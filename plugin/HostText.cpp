/*
 * Writes text into host-owned buffers: plain copies cut to hostTextCapacity, printf-formatted
 * integers, and numbers squeezed into eight characters by trying fewer and fewer decimals.
 */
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
  // At most 64 characters are copied, so with the NUL written at text[length] the write stays
  // within 65 bytes.
  size_t length = strnlen(source, hostTextCapacity - 1);
  memcpy(text, source, length);
  text[length] = '\0';
}

void writeHostInt(char* text, long long value, const char* format, size_t capacity) {
  if (text == nullptr) return;
  snprintf(text, capacity, format, value);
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
    // Example: 1234.5 gives 11 characters at six decimals, then 10 and 9, then "1234.500" at three
    // decimals, the first result that fits in eight.
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    if (error == std::errc() && static_cast<size_t>(end - digits) <= width) {
      *end = '\0';
      writeHostText(text, digits);
      return;
    }
  }
  writeHostText(text, " Huge!  ");
}
