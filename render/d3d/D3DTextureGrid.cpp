/*
 * Cuts an image into a grid of textures sized within the device limits, uploads its pixels and
 * maps source pixels to texture coordinates. Update compares the stored size, change counter and
 * options with the image's and calls Build when one differs. Build picks a format, lays the grid
 * out again if size, format or options changed, then fills the textures piece by piece. GetPiece
 * only reads that layout, so a Build has to come first. The limits and the format set are globals
 * shared by all grids, and a failed palette creation narrows the set for later builds too.
 */
#include "render/d3d/D3DTextureGrid.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "render/d3d/D3DInterface.h"
#include "render/image/memory/MemoryImage.h"

namespace Orvo {

// With minimum and maximum both 64 and an aspect of 1, ChooseTextureSize gives 64 x 64 for every
// part until other limits are set.
int32_t gMaxTextureWidth = 64;
int32_t gMaxTextureHeight = 64;
int32_t gMinTextureWidth = 64;
int32_t gMinTextureHeight = 64;
int32_t gMaxTextureAspect = 1;
int32_t gTextureFormats = 0;

// gTextureFormats is not a limit and keeps its value here.
void ResetTextureLimits() {
  gMaxTextureWidth = gMaxTextureHeight = 64;
  gMinTextureWidth = gMinTextureHeight = 64;
  gMaxTextureAspect = 1;
}

TextureFormat ClassifyTexturePixelFormat(const platform::TexturePixelFormat& format) {
  // Comparing with what MakeTexturePixelFormat builds keeps the two functions in step: a format
  // made there is recognised here.
  for (TextureFormat f : {kTextureA8R8G8B8, kTextureA4R4G4B4, kTextureR5G6B5})
    if (format == MakeTexturePixelFormat(f)) return f;
  // Only the flags and the bit count decide here; colour masks are ignored. Both flags must be set
  // and no others.
  if (format.mFlags == (platform::kPixelRgb | platform::kPixelPaletteIndexed8) && format.mBitCount == 8)
    return kTexturePalette8;
  return kTextureNone;
}

platform::TexturePixelFormat MakeTexturePixelFormat(TextureFormat format) {
  switch (format) {
    case kTextureA8R8G8B8: return platform::TexturePixelFormat::A8R8G8B8();
    case kTextureA4R4G4B4: return platform::TexturePixelFormat::A4R4G4B4();
    case kTextureR5G6B5: return platform::TexturePixelFormat::R5G6B5();
    case kTexturePalette8: return platform::TexturePixelFormat::Palette8();
    default: return platform::TexturePixelFormat{};
  }
}

namespace {

bool IsPowerOfTwo(int32_t v) { return v > 0 && std::has_single_bit(static_cast<uint32_t>(v)); }

// Zero and negative sizes give 1. The cap at 2^30 is needed because the next power, 2^31, does not
// fit an int32_t.
int32_t NextPowerOfTwo(int32_t v) {
  if (v <= 1) return 1;
  if (v > (1 << 30)) return 1 << 30;
  return static_cast<int32_t>(std::bit_ceil(static_cast<uint32_t>(v)));
}

// For each size below 1024 the texture size that cuts it into few pieces
// without wasting much.
const std::array<int32_t, 1024>& PieceSizes() {
  static const std::array<int32_t, 1024> table = [] {
    std::array<int32_t, 1024> t{};
    for (int32_t i = 0; i < 1024; ++i) {
      const int32_t b = NextPowerOfTwo(i);
      // Up to 64 unused texels are accepted to keep a single piece: 200 gives 256, wasting 56.
      if (b - i <= 64) {
        t[static_cast<size_t>(i)] = b;
        continue;
      }
      // Halve until the remainder is under 64 or is itself a power of two, so the last piece
      // wastes little. 300 gives 256 (44 left over) and 640 gives 512 (128 left over), but 600
      // leaves 88 at 512, 256 and 128 and ends at 64.
      int32_t c = b / 2;
      while (c > 1 && i % c >= 64 && !IsPowerOfTwo(i % c)) c /= 2;
      t[static_cast<size_t>(i)] = c;
    }
    return t;
  }();
  return table;
}

// With pow2 the part fits one texture unless the maximum stops it; without it the table may answer
// with less than v, and the part is then cut into several pieces. The clamp sends sizes past the
// table to entry 1023, so 1500 under a maximum of 2048 gives 1024.
int32_t ChooseOne(int32_t v, int32_t maximum, bool pow2) {
  if (v >= maximum) return maximum;
  if (pow2) return NextPowerOfTwo(v);
  return PieceSizes()[static_cast<size_t>(std::clamp(v, 0, 1023))];
}

// The default covers the two 16-bit formats.
int32_t BytesPerTexel(TextureFormat format) {
  switch (format) {
    case kTextureA8R8G8B8: return 4;
    case kTexturePalette8: return 1;
    default: return 2;
  }
}

}  // namespace

// On entry width and height are the image part's size, on return the texture's. The fixed 64
// option wins over the limits and over exact.
void ChooseTextureSize(int32_t& width, int32_t& height, bool exact, uint32_t textureFlags) {
  if ((textureFlags & kTextureFixed64Pieces) != 0) {
    width = height = 64;
    return;
  }
  const bool pow2 = exact || (textureFlags & kTexturePowerOfTwoPieces) != 0;
  width = std::max(ChooseOne(width, gMaxTextureWidth, pow2), gMinTextureWidth);
  height = std::max(ChooseOne(height, gMaxTextureHeight, pow2), gMinTextureHeight);
  // The shorter side is doubled until the ratio is allowed: 512 x 32 with an aspect of 8 becomes
  // 512 x 64. The 64-bit type keeps the products from overflowing, and the lower bound of 1 makes
  // the loops end for positive sizes.
  const int64_t aspect = std::max(gMaxTextureAspect, 1);
  while (height < width && aspect * height < width) height *= 2;
  while (width < height && aspect * width < height) width *= 2;
}

// Sizes come in four kinds: inner pieces, last column, last row and corner. With limits of 1 to
// 1024 and an aspect of 8, a 300 x 100 image gets 256 x 128 pieces in 2 columns and 1 row; the 44
// pixels left over go into a 64 x 128 texture. Build only calls this with positive sizes.
void TextureGrid::Layout(int32_t width, int32_t height, uint32_t textureFlags) {
  int32_t pw = width, ph = height;
  ChooseTextureSize(pw, ph, false, textureFlags);
  int32_t rightW = pw, rightH = ph;
  if (width % pw != 0) {
    rightW = width % pw;
    ChooseTextureSize(rightW, rightH, true, textureFlags);
  }
  int32_t bottomW = pw, bottomH = ph;
  if (height % ph != 0) {
    bottomH = height % ph;
    ChooseTextureSize(bottomW, bottomH, true, textureFlags);
  }
  // The corner takes the last column's width and the last row's height; the call brings that pair
  // within the aspect limit.
  int32_t cornerW = rightW, cornerH = bottomH;
  ChooseTextureSize(cornerW, cornerH, true, textureFlags);

  mPieceWidth = pw;
  mPieceHeight = ph;
  mColumns = (width + pw - 1) / pw;
  mRows = (height + ph - 1) / ph;
  // Fresh pieces replace the old ones, which also drops textures the old ones still held.
  mPieces.assign(static_cast<size_t>(mColumns) * static_cast<size_t>(mRows), TexturePiece{});
  for (int32_t r = 0; r < mRows; ++r)
    for (int32_t c = 0; c < mColumns; ++c) {
      TexturePiece& p = mPieces[static_cast<size_t>(r) * static_cast<size_t>(mColumns) + static_cast<size_t>(c)];
      p.mWidth = pw;
      p.mHeight = ph;
      // The order of these tests matters, since each overwrites the one before: in a grid of one
      // row the pieces take the bottom size, and the last one then takes the corner size.
      if (c == mColumns - 1) {
        p.mWidth = rightW;
        p.mHeight = rightH;
      }
      if (r == mRows - 1) {
        p.mWidth = bottomW;
        p.mHeight = bottomH;
      }
      if (c == mColumns - 1 && r == mRows - 1) {
        p.mWidth = cornerW;
        p.mHeight = cornerH;
      }
    }
  // These are fractions of a full piece, not counts: 300 pixels over 256 give 1.171875, while
  // mColumns is 2.
  mWidthInPieces = static_cast<float>(width) / static_cast<float>(pw);
  mHeightInPieces = static_cast<float>(height) / static_cast<float>(ph);
}

// The pieces keep their sizes and places; only the textures, the palette and the memory count go.
void TextureGrid::ReleaseTextures() {
  for (TexturePiece& p : mPieces) p.mTexture.reset();
  mPalette.reset();
  mTextureMemory = 0;
}

const TexturePiece* TextureGrid::PieceAt(int32_t row, int32_t column) const {
  if (row < 0 || column < 0 || row >= mRows || column >= mColumns) return nullptr;
  return &mPieces[static_cast<size_t>(row) * static_cast<size_t>(mColumns) + static_cast<size_t>(column)];
}

// width and height are read as the wanted size and written back as the part found. On null both
// become 0 and the texture coordinates are left unwritten.
const TexturePiece* TextureGrid::GetPiece(int32_t y, int32_t x, int32_t& width, int32_t& height, float& u0, float& v0,
                                          float& u1, float& v1) const {
  const TexturePiece* piece = nullptr;
  int32_t px = x, py = y;
  // Most images are one piece: no divisions for them.
  if (mRows == 1 && mColumns == 1 && x >= 0 && y >= 0 && x < mPieceWidth && y < mPieceHeight) {
    piece = &mPieces[0];
  } else if (mPieceWidth > 0 && mPieceHeight > 0 && x >= 0 && y >= 0) {
    piece = PieceAt(y / mPieceHeight, x / mPieceWidth);
    px = x % mPieceWidth;
    py = y % mPieceHeight;
  }
  if (piece == nullptr || piece->mWidth <= 0 || piece->mHeight <= 0) {
    width = height = 0;
    return nullptr;
  }
  // The cut is at the texture's edge. With 256-wide pieces, x = 250 and width = 20 give x1 = 256,
  // width 6, u0 = 250/256 and u1 = 1; the other 14 columns need another call at x = 256.
  const int32_t x1 = std::min(px + width, piece->mWidth);
  const int32_t y1 = std::min(py + height, piece->mHeight);
  width = x1 - px;
  height = y1 - py;
  const float tw = static_cast<float>(piece->mWidth), th = static_cast<float>(piece->mHeight);
  u0 = static_cast<float>(px) / tw;
  v0 = static_cast<float>(py) / th;
  u1 = static_cast<float>(x1) / tw;
  v1 = static_cast<float>(y1) / th;
  return piece;
}

void TextureGrid::Update(MemoryImage* image, TextureFactory& factory) {
  // mFormat is kTextureNone before the first build and after a failed one, so such a grid is tried
  // again on the next call.
  if (mFormat == kTextureNone || mImageWidth != image->GetWidth() || mImageHeight != image->GetHeight() ||
      mChangeCounter != image->GetChangeCounter() || mTextureFlags != image->GetTextureOptions())
    Build(image, factory);
}

void TextureGrid::Build(MemoryImage* image, TextureFactory& factory) {
  image->DeleteSWBuffers();
  image->CommitBits();
  const int32_t width = image->GetWidth(), height = image->GetHeight();
  const uint32_t flags = image->GetTextureOptions();

  TextureFormat format = kTextureA8R8G8B8;
  // This is settled before the 4444 preference is looked at, so an opaque image takes 565 even
  // with kTexturePrefer4444 set.
  if (!image->HasTransparency() && !image->HasAlpha() && (gTextureFormats & kTextureR5G6B5) != 0 &&
      (flags & kTextureNever565) == 0)
    format = kTextureR5G6B5;
  std::shared_ptr<platform::Soft3DPalette> palette;
  if (image->GetPalette() != nullptr && image->GetIndices() != nullptr && (gTextureFormats & kTexturePalette8) != 0) {
    std::array<platform::PaletteEntry, 256> entries{};
    for (size_t i = 0; i < 256; ++i) {
      const uint32_t c = image->GetPalette()[i];
      // Palette colours are 0xAARRGGBB; the entry takes red, green, blue and then the top byte.
      entries[i] = platform::PaletteEntry{static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                          static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 24)};
    }
    palette = factory.CreatePalette(entries);
    // A palette overrides the choice above. On failure the bit is cleared for all grids, so later
    // builds skip palettes until gTextureFormats is set again.
    if (palette != nullptr) format = kTexturePalette8;
    else gTextureFormats &= ~kTexturePalette8;
  }
  if (format == kTextureA8R8G8B8) {
    const bool offers8888 = (gTextureFormats & kTextureA8R8G8B8) != 0;
    const bool offers4444 = (gTextureFormats & kTextureA4R4G4B4) != 0;
    // Without the preference 4444 is only the fallback for a missing 8888. With it, 8888 stays
    // only when it is the one of the two on offer.
    if ((flags & kTexturePrefer4444) == 0 ? !offers8888 : (offers4444 || !offers8888)) format = kTextureA4R4G4B4;
  }

  // If only the pixels changed, this is false and the existing textures are filled again in place.
  const bool create = mImageWidth != width || mImageHeight != height || mFormat != format || mTextureFlags != flags;
  if (create) {
    ReleaseTextures();
    mFormat = format;
    mTextureFlags = flags;
    if (width <= 0 || height <= 0) {
      mPieces.clear();
      mColumns = mRows = 0;
      // An empty image leaves no pieces, and kTextureNone keeps the grid marked as not built.
      mFormat = kTextureNone;
      return;
    }
    Layout(width, height, flags);
  }
  mPalette = palette;
  // 256 entries of 4 bytes.
  if (create && mPalette != nullptr) mTextureMemory += 1024;
  int32_t row = 0;
  for (int32_t y = 0; y < height && row < mRows; y += mPieceHeight, ++row) {
    int32_t column = 0;
    for (int32_t x = 0; x < width && column < mColumns; x += mPieceWidth, ++column) {
      TexturePiece& piece =
          mPieces[static_cast<size_t>(row) * static_cast<size_t>(mColumns) + static_cast<size_t>(column)];
      if (create || piece.mTexture == nullptr) {
        piece.mTexture = factory.CreateTextureSurface(piece.mWidth, piece.mHeight, format);
        if (piece.mTexture == nullptr) {
          // Pieces made so far stay until the next Build, which sees a different format and
          // releases them all before starting over.
          mFormat = kTextureNone;
          return;
        }
        mTextureMemory += int64_t{piece.mWidth} * piece.mHeight * BytesPerTexel(format);
      }
      if (mPalette != nullptr) piece.mTexture->SetPalette(mPalette);
      UploadTexturePiece(image, *piece.mTexture, x, y, piece.mWidth, piece.mHeight, format);
    }
  }
  // The size and counter are recorded only once each piece has a texture, so an early return never
  // makes the grid look current.
  mImageWidth = width;
  mImageHeight = height;
  mChangeCounter = image->GetChangeCounter();
}

// Needs cw of at least 1. Without palette and indices it reads the 32-bit pixels, and with neither
// source it leaves dest untouched.
void CopyTextureTexelsReference(MemoryImage* image, uint8_t* dest, int32_t pitch, int32_t x, int32_t y, int32_t cw,
                                int32_t ch, bool padRight, TextureFormat format) {
  const uint32_t* palette = image->GetPalette();
  const uint8_t* indices = palette != nullptr ? image->GetIndices() : nullptr;
  const uint32_t* bits = indices != nullptr ? nullptr : image->GetBits();
  if (indices == nullptr && bits == nullptr) return;
  const int32_t bytes = BytesPerTexel(format);
  const size_t imageWidth = static_cast<size_t>(image->GetWidth());
  for (int32_t row = 0; row < ch; ++row) {
    uint8_t* out = dest + static_cast<size_t>(row) * static_cast<size_t>(pitch);
    const size_t at = static_cast<size_t>(y + row) * imageWidth + static_cast<size_t>(x);
    // With padRight the loop runs one column further, and the std::min below makes that column
    // repeat the last texel.
    for (int32_t col = 0; col <= (padRight ? cw : cw - 1); ++col) {
      const size_t i = at + static_cast<size_t>(std::min(col, cw - 1));
      const uint32_t c = indices != nullptr ? palette[indices[i]] : bits[i];
      uint32_t v = 0;
      // The top bits of each channel are kept without rounding: 0xFF8040C0 becomes 0xF84C in 4444
      // and 0x8218 in 565.
      switch (format) {
        case kTextureA4R4G4B4:
          v = ((c >> 16) & 0xF000u) | ((c >> 12) & 0x0F00u) | ((c >> 8) & 0x00F0u) | ((c >> 4) & 0x000Fu);
          break;
        case kTextureR5G6B5: v = ((c >> 8) & 0xF800u) | ((c >> 5) & 0x07E0u) | ((c >> 3) & 0x001Fu); break;
        case kTexturePalette8: v = indices != nullptr ? indices[i] : 0u; break;
        default: v = c; break;
      }
      // Copies the first bytes of v, which are its low bytes on a little-endian machine.
      std::memcpy(out + static_cast<size_t>(col) * static_cast<size_t>(bytes), &v, static_cast<size_t>(bytes));
    }
  }
}

void CopyTextureTexels(MemoryImage* image, uint8_t* dest, int32_t pitch, int32_t x, int32_t y, int32_t cw, int32_t ch,
                       bool padRight, TextureFormat format) {
  // The common case, 32-bit pixels into a 32-bit texture, is a row copy:
  // the first frame uploads whole screen-sized pictures.
  const uint32_t* bits = image->GetPalette() == nullptr ? image->GetBits() : nullptr;
  if (bits == nullptr || format != kTextureA8R8G8B8) {
    CopyTextureTexelsReference(image, dest, pitch, x, y, cw, ch, padRight, format);
    return;
  }
  const size_t imageWidth = static_cast<size_t>(image->GetWidth());
  for (int32_t row = 0; row < ch; ++row) {
    uint8_t* out = dest + static_cast<size_t>(row) * static_cast<size_t>(pitch);
    const uint32_t* in = bits + static_cast<size_t>(y + row) * imageWidth + static_cast<size_t>(x);
    std::memcpy(out, in, static_cast<size_t>(cw) * 4);
    // Writes texel cw, so the row must have room for cw + 1; UploadTexturePiece asks for padding
    // only when it does.
    if (padRight) std::memcpy(out + static_cast<size_t>(cw) * 4, in + cw - 1, 4);
  }
}

bool UploadTexturePiece(MemoryImage* image, platform::Soft3DTexture& texture, int32_t x, int32_t y, int32_t width,
                        int32_t height, TextureFormat format) {
  platform::TextureLock lock;
  if (CheckD3DResult(texture.Lock(lock), "Lock Texture")) return false;
  // The part is cut to the piece, to what is left of the image and to the locked area. For the
  // 64-wide last piece of a 300-wide image, x is 256 and cw is 44.
  const int32_t cw = std::min({width, image->GetWidth() - x, lock.mWidth});
  const int32_t ch = std::min({height, image->GetHeight() - y, lock.mHeight});
  // A filtered sample at the image's edge can reach one texel further, so that texel repeats the
  // edge instead of holding leftover data.
  const bool padRight = cw < width && cw < lock.mWidth;
  const bool padDown = ch < height && ch < lock.mHeight;
  const uint32_t* palette = image->GetPalette();
  const uint8_t* indices = palette != nullptr ? image->GetIndices() : nullptr;
  const uint32_t* bits = indices != nullptr ? nullptr : image->GetBits();
  if (cw > 0 && ch > 0 && (indices != nullptr || bits != nullptr)) {
    CopyTextureTexels(image, lock.mBits, lock.mPitch, x, y, cw, ch, padRight, format);
    if (padDown) {
      const uint8_t* last = lock.mBits + static_cast<size_t>(ch - 1) * static_cast<size_t>(lock.mPitch);
      // Copying the whole pitch takes the right padding along, which fills the corner texel too.
      // It must therefore follow the texel copy.
      std::memcpy(lock.mBits + static_cast<size_t>(ch) * static_cast<size_t>(lock.mPitch), last,
                  static_cast<size_t>(lock.mPitch));
    }
  }
  // Reached also when there was nothing to copy, so a successful lock is always matched by an
  // unlock.
  return !CheckD3DResult(texture.Unlock(), "Texture Unlock");
}

}  // namespace Orvo
