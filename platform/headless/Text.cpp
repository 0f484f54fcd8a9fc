#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>

#include "platform/NativeObjectCount.h"
#include "platform/headless/HeadlessObjects.h"

namespace platform {

struct FontFace {
  FT_Face face;
  int32_t ascent;
  int32_t descent;
};

namespace {

// One FreeType library and one fontconfig lookup per face name and style for the whole process.
class FontLibrary {
 public:
  // Fontconfig keeps its configuration until told the process is done with it.
  ~FontLibrary() {
    if (library_) FT_Done_FreeType(library_);
    FcFini();
  }

  FT_Library library() {
    if (library_ == nullptr && FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    return library_;
  }

  // The file fontconfig picks for a face name, as a user's desktop would substitute it.
  const std::pair<std::string, int>& fileFor(const std::string& name, bool bold, bool italic) {
    auto key = std::make_tuple(name, bold, italic);
    auto found = files_.find(key);
    if (found != files_.end()) return found->second;
    return files_[key] = lookUp(name, bold, italic);
  }

 private:
  static std::pair<std::string, int> lookUp(const std::string& name, bool bold, bool italic) {
    std::pair<std::string, int> result{"", 0};
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult outcome;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &outcome)) {
      FcChar8* file = nullptr;
      int index = 0;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) result.first = reinterpret_cast<char*>(file);
      if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) result.second = index;
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return result;
  }

  FT_Library library_ = nullptr;
  std::map<std::tuple<std::string, bool, bool>, std::pair<std::string, int>> files_;
};

FontLibrary& fontLibrary() {
  static FontLibrary library;
  return library;
}

int32_t scaled(int32_t fontUnits, const FT_Face face) {
  return static_cast<int32_t>((static_cast<int64_t>(fontUnits) * face->size->metrics.y_ppem + face->units_per_EM / 2) /
                              face->units_per_EM);
}

// GDI places TrueType text by the OS/2 table's Windows ascent and descent.
void measureCell(FontFace& face) {
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face.face, FT_SFNT_OS2));
  if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
    face.ascent = scaled(os2->usWinAscent, face.face);
    face.descent = scaled(os2->usWinDescent, face.face);
  } else {
    face.ascent = static_cast<int32_t>(face.face->size->metrics.ascender >> 6);
    face.descent = static_cast<int32_t>(-face.face->size->metrics.descender >> 6);
  }
}

FontFace* openFace(const FontDescription& description) {
  FontLibrary& fonts = fontLibrary();
  if (fonts.library() == nullptr || description.faceName == nullptr) return nullptr;
  const auto& file = fonts.fileFor(description.faceName, description.weight >= 700, description.italic);
  FT_Face face = nullptr;
  if (file.first.empty() || FT_New_Face(fonts.library(), file.first.c_str(), file.second, &face) != 0) return nullptr;
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::abs(description.height)));
  auto* result = new FontFace{face, 0, 0};
  measureCell(*result);
  return result;
}

bool loadGlyph(FT_Face face, unsigned char character) {
  return FT_Load_Char(face, character, FT_LOAD_TARGET_MONO | FT_LOAD_RENDER | FT_LOAD_MONOCHROME) == 0;
}

int32_t textWidth(FT_Face face, const char* text) {
  int32_t width = 0;
  for (const char* c = text; *c; c++) {
    if (loadGlyph(face, static_cast<unsigned char>(*c))) width += static_cast<int32_t>(face->glyph->advance.x >> 6);
  }
  return width;
}

void drawGlyph(ContextTag* context, const FT_GlyphSlot glyph, Point pen, const Rect& clip) {
  const FT_Bitmap& bits = glyph->bitmap;
  for (unsigned row = 0; row < bits.rows; row++) {
    const unsigned char* line = bits.buffer + static_cast<ptrdiff_t>(row) * bits.pitch;
    for (unsigned column = 0; column < bits.width; column++) {
      if ((line[column / 8] & (0x80 >> (column % 8))) == 0) continue;
      Point at{pen.x + glyph->bitmap_left + static_cast<int32_t>(column), pen.y - glyph->bitmap_top + static_cast<int32_t>(row)};
      if (at.x < clip.left || at.x >= clip.right || at.y < clip.top || at.y >= clip.bottom) continue;
      if (uint32_t* pixel = context->pixelAt(at.x, at.y)) *pixel = context->textColor;
    }
  }
}

void fillClipped(ContextTag* context, const Rect& area, uint32_t color) {
  for (int32_t y = area.top; y < area.bottom; y++) {
    for (int32_t x = area.left; x < area.right; x++) {
      if (uint32_t* pixel = context->pixelAt(x, y)) *pixel = color;
    }
  }
}

}  // namespace

NativeFont createFont(const FontDescription& description) {
  auto* font = new FontTag{description, description.faceName ? description.faceName : "", nullptr};
  font->description.faceName = font->faceName.c_str();
  font->face = openFace(font->description);
  countNativeObjectMade();
  return font;
}

void deleteObject(NativeFont font) {
  if (font == nullptr || isStockObject(font)) return;
  if (font->face) {
    FT_Done_Face(font->face->face);
    delete font->face;
  }
  delete font;
  countNativeObjectFreed();
}

// Single line, vertically centred on the font's cell, clipped to r; an opaque background fills the
// text's cell in the background colour.
void drawText(NativeContext context, const char* text, const Rect& r, TextPlacement placement) {
  FontFace* face = context->font ? context->font->face : nullptr;
  if (face == nullptr) return;
  int32_t width = textWidth(face->face, text);
  int32_t cellHeight = face->ascent + face->descent;
  int32_t x = r.left;
  if (placement == TextPlaceCenter) x = r.left + (r.width() - width) / 2;
  if (placement == TextPlaceRight) x = r.right - width;
  int32_t y = r.top + (r.height() - cellHeight) / 2;
  if (!context->transparent) fillClipped(context, intersection(r, {x, y, x + width, y + cellHeight}), context->backgroundColor);
  Point pen{x, y + face->ascent};
  for (const char* c = text; *c; c++) {
    if (!loadGlyph(face->face, static_cast<unsigned char>(*c))) continue;
    drawGlyph(context, face->face->glyph, pen, r);
    pen.x += static_cast<int32_t>(face->face->glyph->advance.x >> 6);
  }
  if (context->font->description.underline) {
    fillClipped(context, intersection(r, {x, y + face->ascent + 1, x + width, y + face->ascent + 2}), context->textColor);
  }
}

}  // namespace platform
