#pragma once
#include <cstddef>

// The text a display shows: at most 255 characters and a terminator. Everything written into it is
// cut to fit, so a conversion routine that is handed one cannot write past its end.
class DisplayText {
 public:
  static constexpr size_t capacity = 256;

  DisplayText() { chars_[0] = '\0'; }
  explicit DisplayText(const char* text) { assign(text); }

  // None leaves the text empty.
  void assign(const char* text);
  // printf-style; output longer than the text holds is cut.
  void format(const char* pattern, ...) __attribute__((format(printf, 2, 3)));
  // The value with two decimals and a '.' whatever the process's locale ("%2.2f" in the C locale).
  void assignTwoDecimals(float value);
  void clear() { chars_[0] = '\0'; }

  const char* c_str() const { return chars_; }
  size_t length() const;

 private:
  char chars_[capacity];
};
