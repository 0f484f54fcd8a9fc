/*
 * Hands out byte buffers whose last byte sits just before an inaccessible page. The constructor
 * maps the readable pages plus one guard page, protects the guard, and places the data so that it
 * ends at the guard while starting on an 8-byte boundary. Moves pass the mapping on and empty the
 * source's `mapping_`, and `release` unmaps only while `mapping_` is set, so each mapping is
 * unmapped exactly once.
 */
#include "GuardedBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr size_t atomAlignment = 8;

size_t roundUp(size_t value, size_t unit) { return (value + unit - 1) / unit * unit; }

}  // namespace

GuardedBuffer::GuardedBuffer(size_t bytes) : size_(bytes) {
  // Example: 10 bytes with 4096-byte pages gives aligned 16, readable 4096 and a mapping of 8192;
  // data starts 16 bytes before the guard, and bytes 10 to 15 are poisoned. With 0 bytes the whole
  // mapping is the guard and data points into it.
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t aligned = roundUp(bytes, atomAlignment);
  const size_t readable = roundUp(aligned, page);
  mappingSize_ = readable + page;
  mapping_ = mmap(nullptr, mappingSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping_ == MAP_FAILED) throw std::bad_alloc();
  uint8_t* guard = static_cast<uint8_t*>(mapping_) + readable;
  mprotect(guard, page, PROT_NONE);
  // The guard is page-aligned and aligned is a multiple of 8, so data_ is 8-byte aligned.
  data_ = guard - aligned;
#if defined(__SANITIZE_ADDRESS__)
  ASAN_POISON_MEMORY_REGION(data_ + bytes, aligned - bytes);
#endif
}

GuardedBuffer::~GuardedBuffer() { release(); }

GuardedBuffer::GuardedBuffer(GuardedBuffer&& other) noexcept
    : mapping_(std::exchange(other.mapping_, nullptr)),
      mappingSize_(other.mappingSize_),
      data_(other.data_),
      size_(other.size_) {}

GuardedBuffer& GuardedBuffer::operator=(GuardedBuffer&& other) noexcept {
  if (this != &other) {
    release();
    mapping_ = std::exchange(other.mapping_, nullptr);
    mappingSize_ = other.mappingSize_;
    data_ = other.data_;
    size_ = other.size_;
  }
  return *this;
}

void GuardedBuffer::release() {
  // A moved-from buffer has a null mapping_ and does nothing here.
  if (mapping_ == nullptr) return;
#if defined(__SANITIZE_ADDRESS__)
  // The poisoned tail is cleared before unmapping, so the shadow memory does not stay marked for
  // whatever is mapped at these addresses later.
  ASAN_UNPOISON_MEMORY_REGION(mapping_, mappingSize_);
#endif
  munmap(mapping_, mappingSize_);
  mapping_ = nullptr;
}
