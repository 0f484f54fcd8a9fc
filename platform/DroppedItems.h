#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "platform/Platform.h"

// The items of one drop as every backend hands them to a window's drop events, so views see the same
// kinds, items and counts whichever windowing system delivered the drop.
namespace platform {

class DroppedFiles {
 public:
  static constexpr size_t pathBlockSize = 1024;

  // Keeps at most pathBlockSize - 1 characters of the path.
  void add(const char* path);
  // Nothing is delivered, and nobody took it, when no path was added. `where` and `state` as
  // DropEvents::dropItems takes them.
  bool deliverTo(DropEvents* events, Point where, int32_t state);

 private:
  std::vector<std::array<char, pathBlockSize>> paths_;
};

class DroppedText {
 public:
  // A copy of the block with a zero after it: the text ends within the copy even when the block
  // holds no terminator, and a view may still read all `size` bytes the count announces.
  DroppedText(const char* block, size_t size);
  bool deliverTo(DropEvents* events, Point where, int32_t state);

 private:
  std::vector<char> copy_;
};

}  // namespace platform
