#pragma once
#include <cstdint>
#include <random>

// The fuzz's one source of chance: a seed gives the same run again.
class Dice {
 public:
  explicit Dice(uint32_t seed) : random_(seed) {}

  int32_t below(int32_t count) { return std::uniform_int_distribution<int32_t>(0, count - 1)(random_); }
  // Inclusive at both ends.
  int64_t between(int64_t low, int64_t high) { return std::uniform_int_distribution<int64_t>(low, high)(random_); }
  double uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(random_); }
  template <typename T, size_t N>
  const T& pick(const T (&items)[N]) {
    return items[below(static_cast<int32_t>(N))];
  }

 private:
  std::mt19937 random_;
};
