/*
 * Fills a fixed buffer from plain text, a printf pattern or a float, always leaving room for the
 * terminator.
 */
#include "toolkit/controls/DisplayText.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>

void DisplayText::assign(const char* text) {
  // strnlen stops at capacity - 1, so the copy and its terminator always fit: a 300-character text
  // keeps its first 255.
  size_t length = text ? strnlen(text, capacity - 1) : 0;
  if (length > 0) std::memcpy(chars_, text, length);
  chars_[length] = '\0';
}

void DisplayText::format(const char* pattern, ...) {
  va_list arguments;
  va_start(arguments, pattern);
  int written = std::vsnprintf(chars_, capacity, pattern, arguments);
  va_end(arguments);
  // A cut output leaves its first 255 characters; only a failure (a negative result) empties the
  // text.
  if (written < 0) clear();
}

// The widest float needs 39 digits before the point, far inside the capacity.
void DisplayText::assignTwoDecimals(float value) {
  // to_chars writes no terminator, and on failure its end pointer is not used, so the text is
  // emptied instead.
  auto [end, error] = std::to_chars(chars_, chars_ + capacity - 1, static_cast<double>(value), std::chars_format::fixed, 2);
  *(error == std::errc() ? end : chars_) = '\0';
}

size_t DisplayText::length() const { return strnlen(chars_, capacity); }
