#include <algorithm>
#include <deque>
#include <mutex>
#include <utility>

#include "platform/headless/HeadlessObjects.h"

namespace platform {

namespace {

// Enough for every bitmap an editor panel holds at once, so that closing and opening it again
// reuses all of them; older storage is let go beyond that.
constexpr size_t keptStorages = 32;

class PixelStoragePool {
 public:
  std::vector<uint32_t> take(size_t count) {
    {
      std::lock_guard<std::mutex> lock(guard_);
      auto found = std::find_if(kept_.begin(), kept_.end(),
                                [count](const std::vector<uint32_t>& pixels) { return pixels.size() == count; });
      if (found != kept_.end()) {
        std::vector<uint32_t> pixels = std::move(*found);
        kept_.erase(found);
        return pixels;
      }
    }
    return std::vector<uint32_t>(count);
  }

  void give(std::vector<uint32_t> pixels) {
    if (pixels.empty()) return;
    std::lock_guard<std::mutex> lock(guard_);
    kept_.push_back(std::move(pixels));
    if (kept_.size() > keptStorages) kept_.pop_front();
  }

 private:
  std::mutex guard_;
  std::deque<std::vector<uint32_t>> kept_;
};

PixelStoragePool& pool() {
  static PixelStoragePool kept;
  return kept;
}

}  // namespace

std::vector<uint32_t> takePixelStorage(size_t count) { return pool().take(count); }
void returnPixelStorage(std::vector<uint32_t> pixels) { pool().give(std::move(pixels)); }

}  // namespace platform
