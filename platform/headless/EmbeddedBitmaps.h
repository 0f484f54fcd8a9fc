#pragma once
#include <cstddef>
#include <cstdint>

// The bitmap files of the resource script, compiled into the native build byte for byte.
struct EmbeddedBitmap {
  int32_t id;
  const uint8_t* bytes;
  size_t size;
};

extern const EmbeddedBitmap embeddedBitmaps[];
extern const size_t embeddedBitmapCount;
