// Compares a capture of the editor (binary PPM) with the reviewed picture of the panel (PNG): every
// pixel outside the read-outs must be equal; inside each read-out the text must land in the same
// place (the bounding box of the pixels that differ from the box's paper), since text is drawn by
// each system's own font rasteriser. Prints what differs and exits 1 when anything does.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Picture {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgb;
  uint32_t at(int32_t x, int32_t y) const {
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
    return p[0] | (p[1] << 8) | (static_cast<uint32_t>(p[2]) << 16);
  }
};

struct Box {
  int32_t left, top, right, bottom;
};

// The six read-outs, with the pixel their outline adds on the right and at the bottom.
const Box readouts[] = {{65, 141, 103, 153}, {115, 141, 153, 153}, {15, 141, 53, 153},
                        {173, 141, 201, 153}, {231, 31, 265, 43},  {271, 31, 305, 43}};
constexpr int32_t placementTolerance = 2;

// The read-outs in the capture's pixels: a picture of the panel at twice the size has them at twice
// the place.
std::vector<Box> readoutsAtScale(double scale) {
  auto device = [scale](int32_t logical) { return static_cast<int32_t>(logical * scale + 0.5); };
  std::vector<Box> boxes;
  for (const Box& b : readouts) boxes.push_back({device(b.left), device(b.top), device(b.right), device(b.bottom)});
  return boxes;
}

bool inReadout(const std::vector<Box>& boxes, int32_t x, int32_t y) {
  for (const Box& b : boxes) {
    if (x >= b.left && x < b.right && y >= b.top && y < b.bottom) return true;
  }
  return false;
}

bool readPng(const char* path, Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return false;
  image.format = PNG_FORMAT_RGB;
  picture.width = static_cast<int32_t>(image.width);
  picture.height = static_cast<int32_t>(image.height);
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
}

bool readPpm(const char* path, Picture& picture) {
  FILE* in = std::fopen(path, "rb");
  if (in == nullptr) return false;
  int maximum = 0;
  bool ok = std::fscanf(in, "P6 %d %d %d", &picture.width, &picture.height, &maximum) == 3 && maximum == 255 &&
            std::fgetc(in) != EOF;
  if (ok) {
    picture.rgb.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3);
    ok = std::fread(picture.rgb.data(), 1, picture.rgb.size(), in) == picture.rgb.size();
  }
  std::fclose(in);
  return ok;
}

// Where the text sits in a read-out: the bounding box of the pixels unlike the box's top-left one.
Box inkOf(const Picture& picture, const Box& box) {
  uint32_t paper = picture.at(box.left + 1, box.top + 1);
  Box ink{box.right, box.bottom, box.left, box.top};
  for (int32_t y = box.top + 1; y < box.bottom - 1; y++) {
    for (int32_t x = box.left + 1; x < box.right - 1; x++) {
      if (picture.at(x, y) == paper) continue;
      ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x), std::max(ink.bottom, y)};
    }
  }
  return ink;
}

bool near(int32_t a, int32_t b, int32_t tolerance) { return std::abs(a - b) <= tolerance; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: compare_panel EXPECTED.png CAPTURE.ppm [SCALE]\n");
    return 2;
  }
  double scale = argc == 4 ? std::atof(argv[3]) : 1.0;
  if (!(scale >= 1.0)) {
    std::fprintf(stderr, "compare_panel: no scale %s\n", argv[3]);
    return 2;
  }
  const std::vector<Box> boxes = readoutsAtScale(scale);
  // Text lands within this many of the panel's pixels of its place, whatever their size.
  const auto tolerance = static_cast<int32_t>(placementTolerance * scale + 0.5);
  Picture expected;
  Picture capture;
  if (!readPng(argv[1], expected) || !readPpm(argv[2], capture)) {
    std::fprintf(stderr, "compare_panel: cannot read %s or %s\n", argv[1], argv[2]);
    return 2;
  }
  if (expected.width != capture.width || expected.height != capture.height) {
    std::printf("sizes differ: expected %dx%d, captured %dx%d\n", expected.width, expected.height, capture.width,
                capture.height);
    return 1;
  }
  int32_t differing = 0;
  for (int32_t y = 0; y < expected.height; y++) {
    for (int32_t x = 0; x < expected.width; x++) {
      if (inReadout(boxes, x, y) || expected.at(x, y) == capture.at(x, y)) continue;
      if (differing++ < 10) std::printf("pixel %d,%d: expected %06x, captured %06x\n", x, y, expected.at(x, y), capture.at(x, y));
    }
  }
  for (const Box& box : boxes) {
    Box want = inkOf(expected, box);
    Box got = inkOf(capture, box);
    if (near(want.left, got.left, tolerance) && near(want.right, got.right, tolerance) &&
        near(want.top, got.top, tolerance) && near(want.bottom, got.bottom, tolerance)) {
      continue;
    }
    differing++;
    std::printf("read-out at %d,%d: text at %d,%d-%d,%d, expected %d,%d-%d,%d\n", box.left, box.top, got.left, got.top,
                got.right, got.bottom, want.left, want.top, want.right, want.bottom);
  }
  if (differing == 0) std::printf("the capture matches the panel\n");
  return differing == 0 ? 0 : 1;
}
