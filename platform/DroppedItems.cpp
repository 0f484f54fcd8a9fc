/*
 * Copies one drop's dropped paths or text into storage of its own, then hands them to
 * DropEvents::dropItems as item pointers, a count and a kind.
 */
#include "platform/DroppedItems.h"

#include <cstring>

#include "platform/DropKinds.h"

namespace platform {

void DroppedFiles::add(const char* path) {
  std::array<char, pathBlockSize>& block = paths_.emplace_back();
  // strnlen stops at 1023, so the terminator always fits and a longer path is cut.
  size_t length = strnlen(path, pathBlockSize - 1);
  std::memcpy(block.data(), path, length);
  block[length] = '\0';
}

bool DroppedFiles::deliverTo(DropEvents* events, Point where, int32_t state) {
  if (paths_.empty()) return false;
  std::vector<void*> items;
  for (auto& path : paths_) items.push_back(path.data());
  return events->dropItems(items.data(), static_cast<int32_t>(items.size()), DropKindFiles, where, state);
}

DroppedText::DroppedText(const char* block, size_t size) : copy_(block, block + size) { copy_.push_back('\0'); }

bool DroppedText::deliverTo(DropEvents* events, Point where, int32_t state) {
  void* items[] = {copy_.data()};
  // The count leaves out the added zero, so a 5-byte block gives a 6-byte copy and a count of 5.
  return events->dropItems(items, static_cast<int32_t>(copy_.size() - 1), DropKindText, where, state);
}

}  // namespace platform
