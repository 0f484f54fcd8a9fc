#pragma once
#include <lv2/atom/atom.h>

#include <cstdint>

// The size of what follows a record's header, as the host wrote it.
inline uint32_t bodySize(const LV2_Atom_Event& event) { return event.body.size; }
inline uint32_t bodySize(const LV2_Atom_Property_Body& property) { return property.value.size; }

// Records of one kind laid end to end in a container's body (a sequence's events, an object's
// properties), each a header and the body its size gives, padded to 64 bits. A record is handed out
// only once its header and body are known to lie within the container, and every step moves
// forward, so no size a host writes makes the reading leave the container or loop.
template <typename Record>
class AtomRecords {
 public:
  // `size` bytes from `body`, the first record `first` bytes in (past the container's own fields).
  AtomRecords(const void* body, uint32_t size, uint32_t first)
      : body_(static_cast<const uint8_t*>(body)), size_(size), offset_(first) {}

  // The next record; null at the end, or at the first record that runs past the container, which
  // ends the reading.
  const Record* next() {
    if (offset_ >= size_) return nullptr;
    uint64_t remaining = size_ - offset_;
    const auto* record = reinterpret_cast<const Record*>(body_ + offset_);
    if (remaining < sizeof(Record) || remaining - sizeof(Record) < bodySize(*record)) {
      overran_ = true;
      offset_ = size_;
      return nullptr;
    }
    offset_ += padded(sizeof(Record) + uint64_t{bodySize(*record)});
    return record;
  }
  // Whether a record claimed more than the container holds.
  bool overran() const { return overran_; }

 private:
  static constexpr uint64_t alignment = 8;
  static uint64_t padded(uint64_t size) { return (size + alignment - 1) & ~(alignment - 1); }

  const uint8_t* body_;
  uint64_t size_;
  uint64_t offset_;
  bool overran_ = false;
};
