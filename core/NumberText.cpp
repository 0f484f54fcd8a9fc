#include "core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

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

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The two spellings of a number "%f" reads besides inf and nan: decimal with an 'e' exponent of ten,
// hexadecimal (after "0x") with a 'p' exponent of two.
struct Notation {
  std::chars_format format;
  bool (*isDigit)(char);
  char exponentMark;
  int bitsPerDigit;  // for hexadecimal; a decimal digit counts as one step of its exponent
};

constexpr Notation decimalNotation{std::chars_format::general, isDecimalDigit, 'e', 1};
constexpr Notation hexNotation{std::chars_format::hex, isHexDigit, 'p', 4};

// Held there, an exponent still outweighs the digits of any text that fits in memory, and ten times
// it still fits the type.
constexpr long long exponentLimit = 1'000'000'000'000'000;

long long readExponent(const char* first, const char* last) {
  bool negative = *first == '-';
  if (*first == '+' || *first == '-') ++first;
  long long exponent = 0;
  for (; first != last && isDecimalDigit(*first); ++first) {
    exponent = std::min(exponentLimit, exponent * 10 + (*first - '0'));
  }
  return negative ? -exponent : exponent;
}

// Whether a number from_chars found out of range was too large rather than too small: the place of
// its first significant digit, moved by the exponent, lies above or below the units. Out of range
// means hundreds of places away from them, so the rough scale suffices.
bool isAboveOne(const char* first, const char* last, const Notation& notation) {
  const char* digitsEnd = std::find_if_not(first, last, [&](char c) { return notation.isDigit(c) || c == '.'; });
  const char* point = std::find(first, digitsEnd, '.');
  const char* significant = std::find_if(first, digitsEnd, [](char c) { return c != '0' && c != '.'; });
  // 1 for the units digit, 0 for the first after the point, -1 for the next.
  long long place = significant < point ? point - significant : point - significant + 1;
  long long exponent = digitsEnd != last ? readExponent(digitsEnd + 1, last) : 0;
  return place * notation.bitsPerDigit + exponent > 0;
}

// Digits in one notation, as from_chars reads them, with overflow to infinity and underflow to 0
// as strtod gives them. from_chars would also take a sign, "inf" and "nan": the text must start
// with a digit or a point here.
bool readDigits(const char* text, const Notation& notation, double& magnitude) {
  if (!notation.isDigit(*text) && *text != '.') return false;
  const char* last = text + strlen(text);
  auto [end, error] = std::from_chars(text, last, magnitude, notation.format);
  if (end == text) return false;
  if (error == std::errc::result_out_of_range) {
    magnitude = isAboveOne(text, end, notation) ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return true;
}

bool readMagnitude(const char* text, double& magnitude) {
  if (startsWithIgnoringCase(text, "inf")) {
    magnitude = std::numeric_limits<double>::infinity();
    return true;
  }
  if (startsWithIgnoringCase(text, "nan")) {
    magnitude = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  // "0x" without hexadecimal digits after it is the number 0 followed by other text.
  bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  if (hex && readDigits(text + 2, hexNotation, magnitude)) return true;
  return readDigits(text, decimalNotation, magnitude);
}

}  // namespace

bool readLeadingNumber(const char* text, double& value) {
  if (text == nullptr) return false;
  while (isSpace(*text)) ++text;
  bool negative = *text == '-';
  if (*text == '+' || *text == '-') ++text;
  double magnitude = 0.0;
  if (!readMagnitude(text, magnitude)) return false;
  value = negative ? -magnitude : magnitude;
  return true;
}

