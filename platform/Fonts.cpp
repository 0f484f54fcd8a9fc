/*
 * Maps each FontId to a face, a default height and a pitch-and-family byte.
 */
#include "platform/Fonts.h"

namespace {

// Each entry's position is its FontId value, 0 to 7.
const FontTableEntry fontTable[fontCount] = {
    {"Arial", 12, SwissVariablePitch}, {"Arial", 18, SwissVariablePitch}, {"Arial", 14, SwissVariablePitch},
    {"Arial", 12, SwissVariablePitch}, {"Arial", 11, SwissVariablePitch}, {"Arial", 10, SwissVariablePitch},
    {"Arial", 9, SwissVariablePitch},  {"Symbol", 13, DecorativeDefaultPitch},
};

}  // namespace

const FontTableEntry& fontTableEntry(int32_t fontId) { return fontTable[fontId]; }
