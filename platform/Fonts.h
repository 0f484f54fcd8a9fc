#pragma once
#include <cstdint>

enum FontId : int32_t {
  FontBold = 0,
  FontHuge = 1,
  FontLarge = 2,
  FontRegular = 3,
  FontCompact = 4,
  FontSmall = 5,
  FontTiny = 6,
  FontSymbolFace = 7,
};

enum FontStyle : int32_t { TextBold = 1, TextItalic = 2, TextUnderline = 4 };

// Anything but AlignCenter and AlignRight aligns left.
enum TextAlignment : int32_t { AlignLeft = 0, AlignCenter = 1, AlignRight = 2 };

// Anything but PenDotted draws solid.
enum PenStyle : int32_t { PenSolid = 0, PenDotted = 1 };

struct FontTableEntry {
  const char* face;
  int32_t defaultHeight;
  uint8_t pitchAndFamily;
};

constexpr int32_t fontCount = 8;
constexpr uint8_t SwissVariablePitch = 0x22;
constexpr uint8_t DecorativeDefaultPitch = 0x50;

// Looked up by id, never computed: the heights are not in id order.
const FontTableEntry& fontTableEntry(int32_t fontId);
