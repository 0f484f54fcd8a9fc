/*
 * Copies the pixels of a headless Screen into an X window. PixelLayout works out, from a TrueColor
 * visual of depth 24 or 32, where each 8-bit channel sits in a 32-bit pixel. Presenter keeps a
 * client-side XImage over a buffer of its own, converts the asked area pixel by pixel and sends it
 * with XPutImage. create() gives nothing, and says why, for a visual or pixel size it cannot map.
 */
#include "platform/x11/Presenter.h"

#include <X11/Xutil.h>

#include "platform/headless/Screen.h"

namespace x11 {

namespace {

constexpr unsigned long channelMask = 0xFF;
constexpr int presentedBitsPerPixel = 32;
constexpr int fullDepth = 32;
constexpr int colourDepth = 24;

// The shift that puts an 8-bit channel under `mask`; -1 when the mask is not 8 contiguous bits.
int channelShift(unsigned long mask) {
  // Tries each shift whose 8 bits fit in 32. The shifted mask must equal 0xFF, so no bits lie
  // above, and the bits below the shift must be zero. Example: 0xFF0000 gives 16 and 0x7F80 gives
  // 7, while 0x1FF gives -1.
  for (int shift = 0; shift + 8 <= presentedBitsPerPixel; shift++) {
    if ((mask >> shift) == channelMask && (mask & ((1ul << shift) - 1)) == 0) return shift;
  }
  return -1;
}

bool clientIsLittleEndian() {
  const uint32_t probe = 1;
  // Reads the first byte in memory of the value 1, which is 1 only on a little-endian client.
  return *reinterpret_cast<const unsigned char*>(&probe) == 1;
}

}  // namespace

std::unique_ptr<PixelLayout> PixelLayout::of(const Visual* visual, int depth, std::string& why) {
  if (visual->c_class != TrueColor || (depth != colourDepth && depth != fullDepth)) {
    why = "the window's visual is not 24- or 32-bit TrueColor";
    return nullptr;
  }
  int red = channelShift(visual->red_mask);
  int green = channelShift(visual->green_mask);
  int blue = channelShift(visual->blue_mask);
  if (red < 0 || green < 0 || blue < 0) {
    why = "the window's visual has channels other than 8 bits";
    return nullptr;
  }
  unsigned long colour = visual->red_mask | visual->green_mask | visual->blue_mask;
  // At depth 32, every bit outside the three channels is set on each pixel, so a fourth byte reads
  // as fully set. At depth 24 nothing is added. Example: masks 0xFF0000, 0xFF00 and 0xFF leave
  // 0xFF000000.
  unsigned long opaque = depth == fullDepth ? (0xFFFFFFFFul & ~colour) : 0;
  return std::make_unique<PixelLayout>(PixelLayout{red, green, blue, opaque});
}

// The native colour keeps red in the low byte. Example: 0x0000FF with a red shift of 16 at depth
// 24 becomes 0x00FF0000.
uint32_t PixelLayout::pixelOf(uint32_t nativeColor) const {
  uint32_t red = nativeColor & channelMask;
  uint32_t green = (nativeColor >> 8) & channelMask;
  uint32_t blue = (nativeColor >> 16) & channelMask;
  return static_cast<uint32_t>((red << redShift) | (green << greenShift) | (blue << blueShift) | opaqueBits);
}

std::unique_ptr<Presenter> Presenter::create(::Display* connection, Visual* visual, int depth, Window target,
                                             int32_t width, int32_t height, std::string& why) {
  std::unique_ptr<PixelLayout> layout = PixelLayout::of(visual, depth, why);
  if (layout == nullptr) return nullptr;
  // Holds width*height 32-bit pixels and serves as the image's data, so its storage must not move.
  // It is moved into the Presenter, never resized.
  std::vector<uint32_t> buffer(static_cast<size_t>(width) * static_cast<size_t>(height));
  XImage* image = XCreateImage(connection, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                               reinterpret_cast<char*>(buffer.data()), static_cast<unsigned>(width),
                               static_cast<unsigned>(height), presentedBitsPerPixel, 0);
  // The server chooses the bits per pixel for the depth; anything but 32 would not match the
  // buffer's pixels.
  if (image == nullptr || image->bits_per_pixel != presentedBitsPerPixel) {
    if (image) {
      // The data pointer is cleared first, so XDestroyImage frees only the image and not the
      // vector's storage.
      image->data = nullptr;
      XDestroyImage(image);
    }
    why = "the X server stores this depth in other than 32 bits per pixel";
    return nullptr;
  }
  // The buffer is written as native uint32_t values, so the image declares the client's own byte
  // order and Xlib converts for the server as needed.
  image->byte_order = clientIsLittleEndian() ? LSBFirst : MSBFirst;
  GC gc = XCreateGC(connection, target, 0, nullptr);
  return std::unique_ptr<Presenter>(new Presenter(connection, target, image, gc, *layout, std::move(buffer)));
}

Presenter::Presenter(::Display* connection, Window target, XImage* image, GC gc, PixelLayout layout,
                     std::vector<uint32_t> buffer)
    : connection_(connection), target_(target), image_(image), gc_(gc), layout_(layout), buffer_(std::move(buffer)) {}

// The buffer belongs to the presenter, not to the image.
Presenter::~Presenter() {
  image_->data = nullptr;
  XDestroyImage(image_);
  XFreeGC(connection_, gc_);
}

void Presenter::present(const headless::Screen& pixels, const Rect& area) {
  // Clipped to the image; an area wholly outside it does nothing.
  Rect shown = intersection(area, {0, 0, image_->width, image_->height});
  if (shown.isEmpty()) return;
  for (int32_t y = shown.top; y < shown.bottom; y++) {
    uint32_t* row = &buffer_[static_cast<size_t>(y) * static_cast<size_t>(image_->width)];
    // The buffer is as wide as the image, so row y starts at y*width. Only the clipped rectangle
    // is converted, and only that part is sent, to the same place in the window.
    for (int32_t x = shown.left; x < shown.right; x++) row[x] = layout_.pixelOf(pixels.pixel(x, y));
  }
  XPutImage(connection_, target_, gc_, image_, shown.left, shown.top, shown.left, shown.top,
            static_cast<unsigned>(shown.width()), static_cast<unsigned>(shown.height()));
}

}  // namespace x11
