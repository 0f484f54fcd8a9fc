#pragma once
#include <X11/Xlib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Geometry.h"

namespace headless {
class Screen;
}

// Shows the pixels of a screen of the software rasterizer in an X window: native colour values converted into the
// window visual's channel layout in an XImage of the client's byte order (Xlib swaps for a server
// of the other order). 24- and 32-bit TrueColor visuals with 8-bit channels only.
namespace x11 {

// Where each 8-bit channel sits in a pixel of the visual, and the bits that must be set (alpha).
struct PixelLayout {
  int redShift;
  int greenShift;
  int blueShift;
  unsigned long opaqueBits;

  // None for a visual this display cannot show; `why` then says what is wrong with it.
  static std::unique_ptr<PixelLayout> of(const Visual* visual, int depth, std::string& why);
  uint32_t pixelOf(uint32_t nativeColor) const;
};

class Presenter {
 public:
  // None when the server has no 32-bit pixel format for `depth`; `why` then says so.
  static std::unique_ptr<Presenter> create(::Display* connection, Visual* visual, int depth, Window target,
                                           int32_t width, int32_t height, std::string& why);
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // Copies `area` (window pixels) of `pixels` to the window.
  void present(const headless::Screen& pixels, const Rect& area);

 private:
  Presenter(::Display* connection, Window target, XImage* image, GC gc, PixelLayout layout,
            std::vector<uint32_t> buffer);

  ::Display* connection_;
  Window target_;
  XImage* image_;
  GC gc_;
  PixelLayout layout_;
  std::vector<uint32_t> buffer_;
};

}  // namespace x11
