#pragma once
#include <cstddef>
#include <cstdint>

// Bytes for a port that end where readable memory ends: the page after them is protected, so a
// plug-in that reads or writes past them faults in any build, and AddressSanitizer also catches
// the few bytes between their end and the next 8-byte boundary. They start 8-byte aligned, as an
// atom must.
class GuardedBuffer {
 public:
  GuardedBuffer() : GuardedBuffer(0) {}
  explicit GuardedBuffer(size_t bytes);
  ~GuardedBuffer();
  GuardedBuffer(GuardedBuffer&& other) noexcept;
  GuardedBuffer& operator=(GuardedBuffer&& other) noexcept;
  GuardedBuffer(const GuardedBuffer&) = delete;
  GuardedBuffer& operator=(const GuardedBuffer&) = delete;

  uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  float* samples() const { return reinterpret_cast<float*>(data_); }
  size_t sampleCount() const { return size_ / sizeof(float); }

 private:
  void release();

  void* mapping_ = nullptr;
  size_t mappingSize_ = 0;
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};
