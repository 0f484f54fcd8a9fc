/*
 * Converts the canary's bit pattern to a float and tests samples by exact bits through memcpy,
 * since NaNs never compare equal by value.
 */
#include "checks/OutputCanary.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr uint32_t canaryBits = 0x7FC5A5A5;  // a quiet NaN with a payload

}  // namespace

float outputCanary() {
  float canary = 0.0f;
  std::memcpy(&canary, &canaryBits, sizeof canary);
  return canary;
}

bool isOutputCanary(float sample) {
  uint32_t bits = 0;
  std::memcpy(&bits, &sample, sizeof bits);
  return bits == canaryBits;
}
