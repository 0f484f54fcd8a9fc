/*
 * Converts between PNG files and packed pixel vectors through libpng's simplified API, and
 * captures the panel by running qpxhost snapshot into a scratch folder. It also sums up where two
 * pictures differ. Red sits in the low byte, so reading and writing are inverses for 8-bit RGB.
 */
#include "support/PanelPictures.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>

#include "editor/PanelLayout.h"
#include "support/ToolRun.h"

namespace {

constexpr int bytesPerPixel = 3;

}  // namespace

std::vector<uint32_t> pngPixels(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // Any read failure gives an empty vector. Asking for PNG_FORMAT_RGB makes libpng deliver three
  // bytes per pixel whatever the file's own layout.
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  std::vector<uint32_t> pixels;
  for (size_t i = 0; i + 2 < rgb.size(); i += bytesPerPixel) {
    // Example: bytes 255, 0, 128 pack to 0x8000FF.
    pixels.push_back(rgb[i] | rgb[i + 1] << 8 | static_cast<uint32_t>(rgb[i + 2]) << 16);
  }
  return pixels;
}

bool writePng(const std::string& path, const std::vector<uint32_t>& pixels, int32_t width, int32_t height) {
  // A 3 by 2 picture needs exactly six pixels, or nothing is written.
  if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return false;
  std::vector<uint8_t> rgb;
  for (uint32_t pixel : pixels) {
    rgb.push_back(pixel & 0xFF);
    rgb.push_back((pixel >> 8) & 0xFF);
    rgb.push_back((pixel >> 16) & 0xFF);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // A row stride of 0 lets libpng take width times three bytes per row.
  return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

std::vector<uint32_t> qpxhostSnapshot(const std::vector<std::string>& arguments) {
  ScratchFolder folder;
  std::vector<std::string> command = {"snapshot", folder.path("panel.png")};
  command.insert(command.end(), arguments.begin(), arguments.end());
  ToolRun run = runQpxhost(command);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The EXPECT is not fatal; if no PNG was written, the read fails and the result is empty. The
  // folder goes away only after the pixels are read.
  return pngPixels(folder.path("panel.png"));
}

std::string pictureDifferences(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& expected,
                               int32_t width) {
  if (shown.size() != expected.size()) return "the panel shows " + std::to_string(shown.size()) + " pixels";
  int32_t count = 0;
  int32_t left = width, top = static_cast<int32_t>(shown.size()) / width, right = -1, bottom = -1;
  for (size_t i = 0; i < shown.size(); i++) {
    if (shown[i] == expected[i]) continue;
    // Example: with width 4, index 9 lies at x 1, y 2.
    auto x = static_cast<int32_t>(i % static_cast<size_t>(width));
    auto y = static_cast<int32_t>(i / static_cast<size_t>(width));
    count++;
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x);
    bottom = std::max(bottom, y);
  }
  // When nothing differs, the count is 0 and the box stays inverted, from (width, rows) to (-1,
  // -1).
  return std::to_string(count) + " pixels differ, from (" + std::to_string(left) + ", " + std::to_string(top) +
         ") to (" + std::to_string(right) + ", " + std::to_string(bottom) + ")";
}
