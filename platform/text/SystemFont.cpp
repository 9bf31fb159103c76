/*
 * Turns a font request into an open FreeType face, then measures text with it and adds text
 * coverage to a caller's buffer. The requested family passes through the pinned names and two
 * fallbacks to a fontconfig listing, and the best-scoring file is opened at the requested size.
 * All faces share one FreeType library object created on first use, so opening, measuring,
 * rendering and destroying a face take the same mutex. Resolving only the file name uses
 * fontconfig alone and does not take it.
 */
#include "platform/text/SystemFont.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace platform {

namespace {

// FreeType's library object is not thread-safe; every use goes through it.
std::mutex gFreeTypeMutex;
FT_Library gFreeType = nullptr;
// Remembers a failed start, so later calls return null at once instead of trying again.
bool gFreeTypeFailed = false;

// The caller must hold gFreeTypeMutex: both globals are read and written here without a lock.
FT_Library FreeType() {
  if (gFreeType == nullptr && !gFreeTypeFailed) {
    if (FT_Init_FreeType(&gFreeType) != 0) {
      gFreeType = nullptr;
      gFreeTypeFailed = true;
    }
  }
  return gFreeType;
}

// Requests beyond this are bad data; the glyph bitmaps would be huge.
constexpr int32_t kMaxPixelHeight = 1024;

std::string Lower(const std::string& text) {
  std::string out = text;
  // std::tolower is undefined for negative values other than EOF, which a plain char above 0x7F
  // can be, hence the inner cast.
  for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

// Windows families the game asks for, pinned to metric-compatible fonts.
std::string PinnedFamily(const std::string& family) {
  static const struct {
    const char* windows;
    const char* substitute;
  } kPinned[] = {
      {"arial", "Liberation Sans"},          {"arial unicode ms", "Liberation Sans"},
      {"tahoma", "Liberation Sans"},         {"verdana", "Liberation Sans"},
      {"microsoft sans serif", "Liberation Sans"}, {"ms sans serif", "Liberation Sans"},
      {"helvetica", "Liberation Sans"},      {"times new roman", "Liberation Serif"},
      {"courier new", "Liberation Mono"},
  };
  // Whole names are compared without regard to case: "ARIAL" is pinned, while "Arial Black" passes
  // through unchanged.
  const std::string lower = Lower(family);
  for (const auto& entry : kPinned) {
    if (lower == entry.windows) return entry.substitute;
  }
  return family;
}

// Weight and slant stay in fontconfig's units, so that Open can tell which requested styles the
// file lacks.
struct FontChoice {
  std::string file;
  std::string family;
  int index = 0;
  int weight = FC_WEIGHT_REGULAR;
  int slant = FC_SLANT_ROMAN;
};

// The installed face of one family closest to the weight and slant asked
// for. Listing, not matching: no substitution rule of the machine applies.
bool FindInFamily(const std::string& family, bool bold, bool italic, FontChoice* choice) {
  static std::once_flag initOnce;
  static bool initialised = false;
  // Threads that arrive together wait for a single FcInit, and its result is kept for later calls.
  std::call_once(initOnce, [] {
    initialised = FcInit() != FcFalse;
    // Frees fontconfig's caches at exit, so leak checkers see none.
    if (initialised) std::atexit(FcFini);
  });
  if (!initialised || family.empty()) return false;

  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_FAMILY, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  if (set == nullptr) return false;

  const int wantWeight = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
  bool found = false;
  long bestScore = 0;
  for (int k = 0; k < set->nfont; ++k) {
    FcPattern* font = set->fonts[k];
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
    // These defaults stand when the font's pattern has no such property.
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    int width = FC_WIDTH_NORMAL;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(font, FC_SLANT, 0, &slant);
    FcPatternGetInteger(font, FC_WIDTH, 0, &width);
    const bool slanted = slant != FC_SLANT_ROMAN;
    // The lowest score wins. A regular face is 120 weight units from bold, so for a bold upright
    // request it scores 480, a bold italic one 10000 and an exact match 0. The slant penalty is
    // large enough that a face of the right slant normally wins even at the wrong weight.
    const long score = std::labs(weight - wantWeight) * 4 + (slanted != italic ? 10000 : 0) +
                       std::labs(width - FC_WIDTH_NORMAL) * 100;
    const std::string path = reinterpret_cast<const char*>(file);
    // Ties go to the first file name, so directory order cannot matter.
    if (!found || score < bestScore || (score == bestScore && path < choice->file)) {
      found = true;
      bestScore = score;
      choice->file = path;
      choice->index = index;
      choice->weight = weight;
      choice->slant = slant;
      FcChar8* name = nullptr;
      choice->family = FcPatternGetString(font, FC_FAMILY, 0, &name) == FcResultMatch
                           ? reinterpret_cast<const char*>(name)
                           : family;
    }
  }
  // The file and family strings belong to the set, so they had to be copied into choice before
  // this.
  FcFontSetDestroy(set);
  return found;
}

// The first family with a listed face wins, even if that face lacks the bold or italic asked for;
// a missing style never moves the search to the next family.
bool ChooseFont(const SystemFontRequest& request, FontChoice* choice) {
  for (const std::string& family : {PinnedFamily(request.family), std::string("Liberation Sans"),
                                    std::string("DejaVu Sans")}) {
    if (FindInFamily(family, request.bold, request.italic, choice)) return true;
  }
  return false;
}

// Converts font units to pixels, rounding up: 1854 units at 16 pixels and 2048 units per em are
// 14.48, so 15. A face without an em size gives 0.
int32_t ScaleUp(long fontUnits, int32_t pixels, long unitsPerEm) {
  if (unitsPerEm <= 0) return 0;
  return static_cast<int32_t>(std::ceil(static_cast<double>(fontUnits) * pixels / static_cast<double>(unitsPerEm)));
}

}  // namespace

struct SystemFontFace::FaceHandle {
  FT_Face face = nullptr;
  ~FaceHandle() {
    if (face != nullptr) FT_Done_Face(face);
  }
};

std::string ResolveSystemFontFile(const SystemFontRequest& request) {
  FontChoice choice;
  return ChooseFont(request, &choice) ? choice.file : std::string();
}

std::unique_ptr<SystemFontFace> SystemFontFace::Open(const SystemFontRequest& request) {
  FontChoice choice;
  if (!ChooseFont(request, &choice)) return nullptr;
  std::lock_guard<std::mutex> lock(gFreeTypeMutex);
  FT_Library library = FreeType();
  if (library == nullptr) return nullptr;
  std::unique_ptr<SystemFontFace> font(new SystemFontFace());
  font->face_ = std::make_unique<FaceHandle>();
  if (FT_New_Face(library, choice.file.c_str(), choice.index, &font->face_->face) != 0) return nullptr;
  FT_Face face = font->face_->face;
  font->request_ = request;
  font->filePath_ = choice.file;
  font->family_ = choice.family;
  // The threshold lies halfway between medium (100) and demibold (180), at 140: a regular face is
  // emboldened for a bold request, a demibold one is used as it is.
  font->synthBold_ = request.bold && choice.weight < (FC_WEIGHT_MEDIUM + FC_WEIGHT_DEMIBOLD) / 2;
  font->synthItalic_ = request.italic && choice.slant == FC_SLANT_ROMAN;
  // Zero and negative heights become 1 pixel.
  const int32_t pixels = std::clamp(request.pixelHeight, 1, kMaxPixelHeight);
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));

  // GDI's cell: the Windows ascent and descent of the OS/2 table.
  long ascender = face->ascender;
  // FreeType counts the descender as negative below the baseline while usWinDescent is positive,
  // so the sign is flipped to match.
  long descender = -face->descender;
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
    // A table with both values at zero would give a cell of no height, so the face's own values
    // are kept then.
    if (os2->usWinAscent + os2->usWinDescent > 0) {
      ascender = os2->usWinAscent;
      descender = os2->usWinDescent;
    }
  }
  font->ascent_ = ScaleUp(ascender, pixels, face->units_per_EM);
  // Each part is rounded up on its own, so the baseline falls on a whole pixel and the height can
  // be one more than the rounded sum.
  font->height_ = font->ascent_ + ScaleUp(descender, pixels, face->units_per_EM);
  return font;
}

SystemFontFace::~SystemFontFace() {
  std::lock_guard<std::mutex> lock(gFreeTypeMutex);
  // Released here by hand, because members are destroyed after the body, when the lock is already
  // gone.
  face_.reset();
}

int32_t SystemFontFace::MeasureText(const std::wstring& text) {
  std::lock_guard<std::mutex> lock(gFreeTypeMutex);
  FT_Face face = face_->face;
  int64_t width = 0;
  for (wchar_t ch : text) {
    // A character the font lacks loads its missing-glyph shape; only a failed load is skipped,
    // here and in RenderCoverage alike.
    if (FT_Load_Char(face, static_cast<FT_ULong>(ch), FT_LOAD_DEFAULT) != 0) continue;
    // Emboldening widens the advance, so it must be applied here too or the measured width would
    // differ from the drawn one. Slanting leaves the advance alone and is left out.
    if (synthBold_) FT_GlyphSlot_Embolden(face->glyph);
    // Advances are in 1/64 pixel; adding 32 rounds to the nearest whole one, so 480 (7.5 pixels)
    // becomes 8.
    width += (face->glyph->advance.x + 32) >> 6;
  }
  return static_cast<int32_t>(std::min<int64_t>(width, 0x7FFFFFFF));
}

void SystemFontFace::RenderCoverage(const std::wstring& text, int32_t x, int32_t y, uint8_t* coverage, int32_t width,
                                    int32_t height, int32_t pitch) {
  std::lock_guard<std::mutex> lock(gFreeTypeMutex);
  FT_Face face = face_->face;
  // Clips to the buffer and adds with a ceiling: 200 plus 100 gives 255, so overlapping glyphs and
  // the underline cannot wrap around.
  auto plot = [&](int64_t px, int64_t py, int value) {
    if (px < 0 || py < 0 || px >= width || py >= height || value <= 0) return;
    uint8_t& cell = coverage[py * pitch + px];
    cell = static_cast<uint8_t>(std::min(255, cell + value));
  };
  const int64_t baseline = int64_t{y} + ascent_;
  int64_t pen = x;
  for (wchar_t ch : text) {
    if (FT_Load_Char(face, static_cast<FT_ULong>(ch), FT_LOAD_DEFAULT) != 0) continue;
    FT_GlyphSlot slot = face->glyph;
    // Both effects change the loaded outline, so they have to come before FT_Render_Glyph.
    if (synthItalic_) FT_GlyphSlot_Oblique(slot);
    if (synthBold_) FT_GlyphSlot_Embolden(slot);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 && slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
      const FT_Bitmap& bitmap = slot->bitmap;
      for (unsigned row = 0; row < bitmap.rows; ++row) {
        const uint8_t* line = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        for (unsigned column = 0; column < bitmap.width; ++column) {
          // bitmap_top counts upwards from the baseline and rows count downwards: with the
          // baseline at 20 and bitmap_top 12, the first row lands on 8.
          plot(pen + slot->bitmap_left + column, baseline - slot->bitmap_top + row, line[column]);
        }
      }
    }
    pen += (slot->advance.x + 32) >> 6;
  }
  if (request_.underline && face->units_per_EM > 0) {
    const double scale = static_cast<double>(face->size->metrics.y_ppem) / face->units_per_EM;
    // A position below the baseline is negative, so subtracting moves down: -217 units at 16
    // pixels and 2048 per em round to -2, two rows below the baseline.
    const int64_t top = baseline - std::lround(face->underline_position * scale);
    const int64_t thickness = std::max<long>(1, std::lround(face->underline_thickness * scale));
    for (int64_t row = top; row < top + thickness; ++row) {
      // Runs from the start to the final pen position, so blanks are underlined as well.
      for (int64_t column = x; column < pen; ++column) plot(column, row, 255);
    }
  }
}

}  // namespace platform
