#pragma once

// The power-of-two textures cut from one image for the 3D path, row after
// row, columns left to right; the device limits they are sized by; and the
// texture formats an image is uploaded in.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/device3d/System3D.h"
#include "platform/soft3d/Soft3DTexture.h"

namespace Orvo {

class MemoryImage;

// Device limits, set when a device is created (see D3DInterface).
extern int32_t gMaxTextureWidth;
extern int32_t gMaxTextureHeight;
extern int32_t gMinTextureWidth;
extern int32_t gMinTextureHeight;
extern int32_t gMaxTextureAspect;
// Bit set of the TextureFormat values the device offers.
extern int32_t gTextureFormats;

using TextureFormat = int32_t;
enum : TextureFormat {
  kTextureNone = 0,
  kTextureA8R8G8B8 = 1,
  kTextureA4R4G4B4 = 2,
  kTextureR5G6B5 = 4,
  kTexturePalette8 = 8,
};

// Image texture flags (MemoryImage texture options).
enum : uint32_t {
  kTexturePowerOfTwoPieces = 1,
  kTextureFixed64Pieces = 2,
  kTexturePrefer4444 = 4,
  kTextureNever565 = 8,
};

// 1, 2 or 4 for an exact match of flags, bit count and masks; 8 for an 8-bit
// palettised RGB format; else 0.
TextureFormat ClassifyTexturePixelFormat(const platform::TexturePixelFormat& format);
platform::TexturePixelFormat MakeTexturePixelFormat(TextureFormat format);
// Resets the limits to their values before any device.
void ResetTextureLimits();
// The texture size for an image part of w x h (see the grid layout).
void ChooseTextureSize(int32_t& width, int32_t& height, bool exact, uint32_t textureFlags);

struct TexturePiece {
  platform::Soft3DTexturePtr mTexture;
  int32_t mWidth = 0;
  int32_t mHeight = 0;
};

// What the grid needs of the 3D side: texture creation, with its failures
// recorded.
class TextureFactory {
 public:
  virtual ~TextureFactory() = default;
  virtual platform::Soft3DTexturePtr CreateTextureSurface(int32_t width, int32_t height, TextureFormat format) = 0;
  virtual std::shared_ptr<platform::Soft3DPalette> CreatePalette(const std::array<platform::PaletteEntry, 256>&) = 0;
};

struct TextureGrid {
  std::vector<TexturePiece> mPieces;
  std::shared_ptr<platform::Soft3DPalette> mPalette;
  int32_t mImageWidth = 0;
  int32_t mImageHeight = 0;
  int32_t mColumns = 0;
  int32_t mRows = 0;
  int32_t mPieceWidth = 64;
  int32_t mPieceHeight = 64;
  int32_t mChangeCounter = 0;
  int64_t mTextureMemory = 0;
  float mWidthInPieces = 0;
  float mHeightInPieces = 0;
  TextureFormat mFormat = kTextureNone;
  uint32_t mTextureFlags = 0;

  // Piece sizes and counts for an image of w x h.
  void Layout(int32_t width, int32_t height, uint32_t textureFlags);
  // Rebuilds when the textures are missing or out of date.
  void Update(MemoryImage* image, TextureFactory& factory);
  void Build(MemoryImage* image, TextureFactory& factory);
  void ReleaseTextures();
  // The piece holding source pixel (x, y), or null: w and h are cut to what
  // lies in it, and u0, v0, u1, v1 address that part of its texture.
  const TexturePiece* GetPiece(int32_t y, int32_t x, int32_t& width, int32_t& height, float& u0, float& v0, float& u1,
                               float& v1) const;
  const TexturePiece* PieceAt(int32_t row, int32_t column) const;
};

// Writes the image part at (x, y) into the texture, padding by one texel
// right and down when the texture reaches past it; false when the texture
// could not be locked or unlocked.
bool UploadTexturePiece(MemoryImage* image, platform::Soft3DTexture& texture, int32_t x, int32_t y, int32_t width,
                        int32_t height, TextureFormat format);

// The texels of the image part (x, y, cw x ch) into texture memory of the
// given row pitch, each row padded by its last texel when padRight. The
// plain per-texel loop (Reference) stays beside the row copies the common
// 32-bit case takes, for the tests to compare.
void CopyTextureTexels(MemoryImage* image, uint8_t* dest, int32_t pitch, int32_t x, int32_t y, int32_t cw, int32_t ch,
                       bool padRight, TextureFormat format);
void CopyTextureTexelsReference(MemoryImage* image, uint8_t* dest, int32_t pitch, int32_t x, int32_t y, int32_t cw,
                                int32_t ch, bool padRight, TextureFormat format);

}  // namespace Orvo
