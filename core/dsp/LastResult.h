#pragma once
#include <cstddef>
#include <cstring>

// The last inputs of a pure function and what it gave, for the per-block work of a small block:
// inputs as last block's take the same result without computing it again. Inputs are compared bit
// for bit, so a zero of the other sign or a NaN is computed anew, and every result is the one
// computing would give.
template <typename Result, typename... Inputs>
class LastResult {
 public:
  template <typename Function>
  Result of(Function function, Inputs... inputs) {
    unsigned char bits[bytes];
    size_t at = 0;
    ((std::memcpy(bits + at, &inputs, sizeof inputs), at += sizeof inputs), ...);
    if (!known_ || std::memcmp(bits, bits_, bytes) != 0) {
      known_ = true;
      std::memcpy(bits_, bits, bytes);
      result_ = function(inputs...);
    }
    return result_;
  }

 private:
  static constexpr size_t bytes = (sizeof(Inputs) + ...);

  bool known_ = false;
  unsigned char bits_[bytes] = {};
  Result result_{};
};
