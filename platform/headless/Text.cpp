#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/NativeObjectCount.h"
#include "platform/headless/HeadlessObjects.h"

namespace platform {

// A character as FreeType renders it in one bit per pixel, kept so that each character of a face
// is loaded and hinted once.
struct Glyph {
  bool rendered = false;  // false: the face has no such glyph and text leaves it out
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t rows = 0;
  int32_t pitch = 0;
  int32_t advance = 0;
  std::vector<unsigned char> bits;
};

constexpr size_t characterCount = 256;

// A font file opened at one pixel size, shared by every font that asks for it and kept for the
// life of the process, as GDI keeps the fonts it has realised.
struct FontFace {
  explicit FontFace(FT_Face face) : face(face) {}
  const Glyph& glyph(unsigned char character);

  FT_Face face;
  int32_t ascent = 0;
  int32_t descent = 0;
  std::array<std::unique_ptr<Glyph>, characterCount> glyphs{};
};

namespace {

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

using FontFile = std::pair<std::string, int>;  // path and face index

// One FreeType library, one fontconfig lookup per face name and style, and one opened face per file
// and size, for the whole process. Fontconfig itself is never shut down: the host may share it.
class FontLibrary {
 public:
  ~FontLibrary() {
    for (auto& opened : faces_) FT_Done_Face(opened.second->face);
    if (library_) FT_Done_FreeType(library_);
  }

  FT_Library library() {
    if (library_ == nullptr && FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    return library_;
  }

  // The file fontconfig picks for a face name, as a user's desktop would substitute it.
  const FontFile& fileFor(const std::string& name, bool bold, bool italic) {
    auto key = std::make_tuple(name, bold, italic);
    auto found = files_.find(key);
    if (found != files_.end()) return found->second;
    return files_[key] = lookUp(name, bold, italic);
  }

  // None when the file cannot be opened.
  FontFace* faceFor(const FontFile& file, FT_UInt pixelHeight) {
    auto key = std::make_tuple(file.first, file.second, pixelHeight);
    auto found = faces_.find(key);
    if (found != faces_.end()) return found->second.get();
    FT_Face face = nullptr;
    if (library() == nullptr || FT_New_Face(library(), file.first.c_str(), file.second, &face) != 0) return nullptr;
    FT_Set_Pixel_Sizes(face, 0, pixelHeight);
    auto opened = std::make_unique<FontFace>(face);
    measureCell(*opened);
    return (faces_[key] = std::move(opened)).get();
  }

 private:
  static FontFile lookUp(const std::string& name, bool bold, bool italic) {
    FontFile result{"", 0};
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
  std::map<std::tuple<std::string, bool, bool>, FontFile> files_;
  std::map<std::tuple<std::string, int, FT_UInt>, std::unique_ptr<FontFace>> faces_;
};

FontLibrary& fontLibrary() {
  static FontLibrary library;
  return library;
}

FontFace* openFace(const FontDescription& description) {
  FontLibrary& fonts = fontLibrary();
  if (fonts.library() == nullptr || description.faceName == nullptr) return nullptr;
  const FontFile& file = fonts.fileFor(description.faceName, description.weight >= 700, description.italic);
  if (file.first.empty()) return nullptr;
  return fonts.faceFor(file, static_cast<FT_UInt>(std::abs(description.height)));
}

int32_t widthIn(FontFace& face, const char* text) {
  int32_t width = 0;
  for (const char* c = text; *c; c++) width += face.glyph(static_cast<unsigned char>(*c)).advance;
  return width;
}

void drawGlyph(ContextTag* context, const Glyph& glyph, Point pen, const Rect& clip) {
  for (int32_t row = 0; row < glyph.rows; row++) {
    const unsigned char* line = glyph.bits.data() + static_cast<ptrdiff_t>(row) * glyph.pitch;
    for (int32_t column = 0; column < glyph.width; column++) {
      if ((line[column / 8] & (0x80 >> (column % 8))) == 0) continue;
      Point at{pen.x + glyph.left + column, pen.y - glyph.top + row};
      if (at.x < clip.left || at.x >= clip.right || at.y < clip.top || at.y >= clip.bottom) continue;
      if (uint32_t* pixel = context->pixelAt(at.x, at.y)) *pixel = context->textColor;
    }
  }
}

}  // namespace

const Glyph& FontFace::glyph(unsigned char character) {
  std::unique_ptr<Glyph>& kept = glyphs[character];
  if (kept) return *kept;
  kept = std::make_unique<Glyph>();
  if (FT_Load_Char(face, character, FT_LOAD_TARGET_MONO | FT_LOAD_RENDER | FT_LOAD_MONOCHROME) != 0) return *kept;
  const FT_GlyphSlot loaded = face->glyph;
  const FT_Bitmap& bits = loaded->bitmap;
  kept->rendered = true;
  kept->left = loaded->bitmap_left;
  kept->top = loaded->bitmap_top;
  kept->width = static_cast<int32_t>(bits.width);
  kept->rows = static_cast<int32_t>(bits.rows);
  kept->pitch = std::abs(bits.pitch);
  kept->advance = static_cast<int32_t>(loaded->advance.x >> 6);
  for (unsigned row = 0; row < bits.rows; row++) {
    const unsigned char* line = bits.buffer + static_cast<ptrdiff_t>(row) * bits.pitch;
    kept->bits.insert(kept->bits.end(), line, line + kept->pitch);
  }
  return *kept;
}

NativeFont createFont(const FontDescription& description) {
  auto* font = new FontTag{description, description.faceName ? description.faceName : "", nullptr};
  font->description.faceName = font->faceName.c_str();
  font->face = openFace(font->description);
  countNativeObjectMade();
  return font;
}

void deleteObject(NativeFont font) {
  if (font == nullptr || isStockObject(font)) return;
  delete font;
  countNativeObjectFreed();
}

int32_t textWidth(ContextTag* context, const char* text) {
  FontFace* face = context->font ? context->font->face : nullptr;
  return face ? widthIn(*face, text) : 0;
}

// Single line, vertically centred on the font's cell, clipped to r; an opaque background fills the
// text's cell in the background colour.
void drawText(NativeContext context, const char* text, const Rect& r, TextPlacement placement) {
  FontFace* face = context->font ? context->font->face : nullptr;
  if (face == nullptr) return;
  int32_t width = widthIn(*face, text);
  int32_t cellHeight = face->ascent + face->descent;
  int32_t x = r.left;
  if (placement == TextPlaceCenter) x = r.left + (r.width() - width) / 2;
  if (placement == TextPlaceRight) x = r.right - width;
  int32_t y = r.top + (r.height() - cellHeight) / 2;
  if (!context->transparent) fillSpans(context, intersection(r, {x, y, x + width, y + cellHeight}), context->backgroundColor);
  Point pen{x, y + face->ascent};
  for (const char* c = text; *c; c++) {
    const Glyph& glyph = face->glyph(static_cast<unsigned char>(*c));
    if (!glyph.rendered) continue;
    drawGlyph(context, glyph, pen, r);
    pen.x += glyph.advance;
  }
  if (context->font->description.underline) {
    fillSpans(context, intersection(r, {x, y + face->ascent + 1, x + width, y + face->ascent + 2}), context->textColor);
  }
}

}  // namespace platform
