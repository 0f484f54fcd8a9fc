#include <png.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "platform/NativeObjectCount.h"
#include "platform/headless/EmbeddedBitmaps.h"
#include "platform/headless/HeadlessObjects.h"

namespace platform {

namespace {

uint32_t readLittleEndian(const uint8_t* at, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; i--) value = (value << 8) | at[i];
  return value;
}

struct DecodedBitmap {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;  // empty when the file cannot be read
};

// Uncompressed 24- and 32-bit BMP files, the kinds the resource compiler takes as they are.
DecodedBitmap decodeBmp(const EmbeddedBitmap& file) {
  const uint8_t* bytes = file.bytes;
  if (file.size < 54 || bytes[0] != 'B' || bytes[1] != 'M') return {};
  uint32_t pixelOffset = readLittleEndian(bytes + 10, 4);
  auto width = static_cast<int32_t>(readLittleEndian(bytes + 18, 4));
  auto height = static_cast<int32_t>(readLittleEndian(bytes + 22, 4));
  uint32_t bitsPerPixel = readLittleEndian(bytes + 28, 2);
  uint32_t compression = readLittleEndian(bytes + 30, 4);
  if ((bitsPerPixel != 24 && bitsPerPixel != 32) || compression != 0 || width <= 0 || height == 0) return {};
  bool bottomUp = height > 0;
  if (!bottomUp) height = -height;
  size_t pixelBytes = bitsPerPixel / 8;
  size_t stride = (static_cast<size_t>(width) * pixelBytes + 3) & ~size_t{3};
  if (pixelOffset + stride * static_cast<size_t>(height) > file.size) return {};
  DecodedBitmap bitmap{width, height, std::vector<uint32_t>(static_cast<size_t>(width * height))};
  for (int32_t y = 0; y < height; y++) {
    const uint8_t* row = bytes + pixelOffset + stride * static_cast<size_t>(bottomUp ? height - 1 - y : y);
    for (int32_t x = 0; x < width; x++) {
      const uint8_t* bgr = row + static_cast<size_t>(x) * pixelBytes;
      bitmap.pixels[static_cast<size_t>(y * width + x)] = bgr[2] | (bgr[1] << 8) | (uint32_t{bgr[0]} << 16);
    }
  }
  return bitmap;
}

DecodedBitmap decodePng(const EmbeddedBitmap& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.bytes, file.size)) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  // On failure libpng has already released what it held for the image.
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  auto width = static_cast<int32_t>(image.width);
  auto height = static_cast<int32_t>(image.height);
  DecodedBitmap bitmap{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * static_cast<size_t>(height))};
  for (size_t i = 0; i < bitmap.pixels.size(); i++) {
    const uint8_t* pixel = &rgb[i * 3];
    bitmap.pixels[i] = pixel[0] | (pixel[1] << 8) | (uint32_t{pixel[2]} << 16);
  }
  return bitmap;
}

bool isPng(const EmbeddedBitmap& file) { return file.size >= 8 && png_sig_cmp(file.bytes, 0, 8) == 0; }

// A resource script names BMP files for bitmaps it takes as they are and PNG files for the
// compressed art; either comes here as the file's bytes.
DecodedBitmap decode(const EmbeddedBitmap& file) { return isPng(file) ? decodePng(file) : decodeBmp(file); }

// Each resource is decoded once; every bitmap loaded from it afterwards copies those pixels.
const DecodedBitmap* decodedResource(int32_t name) {
  static std::mutex guard;
  static std::map<int32_t, DecodedBitmap> decoded;
  std::lock_guard<std::mutex> lock(guard);
  auto found = decoded.find(name);
  if (found != decoded.end()) return &found->second;
  for (size_t i = 0; i < embeddedBitmapCount; i++) {
    if (embeddedBitmaps[i].id == name) return &(decoded[name] = decode(embeddedBitmaps[i]));
  }
  return nullptr;
}

}  // namespace

NativeBitmap loadResourceBitmap(int32_t id) {
  const DecodedBitmap* resource = decodedResource(id & 0xFFFF);
  if (resource == nullptr || resource->pixels.empty()) return nullptr;
  std::vector<uint32_t> pixels = takePixelStorage(resource->pixels.size());
  std::copy(resource->pixels.begin(), resource->pixels.end(), pixels.begin());
  countNativeObjectMade();
  return new BitmapTag{resource->width, resource->height, false, std::move(pixels)};
}

}  // namespace platform
