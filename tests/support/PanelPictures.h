#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Pictures of the panel as native colour values (red + 256 green + 65536 blue), row by row.

// A PNG file's pixels; empty when it cannot be read.
std::vector<uint32_t> pngPixels(const std::string& path);
// Writes pixels as a PNG file; false when it cannot.
bool writePng(const std::string& path, const std::vector<uint32_t>& pixels, int32_t width, int32_t height);
// Where a picture of the panel differs from the expected one, for a failure's message.
std::string pictureDifferences(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& expected,
                               int32_t width);
// The panel as `qpxhost snapshot OUT.png ARGUMENTS...` draws it.
std::vector<uint32_t> qpxhostSnapshot(const std::vector<std::string>& arguments);
