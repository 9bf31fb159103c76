#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "render/display/DisplayPixelFormat.h"
#include "render/image/Image.h"

namespace Orvo {

class ImageServices;
struct TextureGrid;

// An image in main memory: 32-bit 0xAARRGGBB pixels, rows top to bottom,
// pitch = width. Besides these bits the same pixels may be held as a
// 256-entry palette with one index byte per pixel, as a copy premultiplied
// into the display's format, or as the 3D path's textures; GetBits rebuilds
// the bits from whichever form exists, so callers may treat them as always
// there. Three caches (native alpha data and two run-length tables) are
// derived from the pixels and dropped on every change.
//
// Every bits array holds width x height + 1 words: the last one is the guard
// word kGuardWord, so an overrun shows.
//
// Drawing reaches the pixels only through the virtual form operations, so the
// display image that derives from this class keeps its surface consistent.
class MemoryImage : public Image {
 public:
  static constexpr uint32_t kGuardWord = 0x4BEEFADEu;

  // On the global services (GetImageServices); may be none.
  MemoryImage();
  explicit MemoryImage(ImageServices* services);
  // Copies pixels in every form the source holds (never its 3D textures).
  // A source held only as native data or textures is read back for the
  // copy and left in the form it had.
  MemoryImage(const MemoryImage& other);
  MemoryImage& operator=(const MemoryImage&) = delete;
  ~MemoryImage() override;

  // ---- drawing (software, into the bits) ----
  void FillRect(const IntRect& rect, const RgbaColor& color, int32_t drawMode) override;
  void ClearRect(const IntRect& rect) override;
  void DrawLine(double x1, double y1, double x2, double y2, const RgbaColor& color, int32_t drawMode) override;
  void DrawLineAA(double x1, double y1, double x2, double y2, const RgbaColor& color, int32_t drawMode) override;
  void FillScanLinesWithCoverage(ScanSpan* spans, int32_t count, const RgbaColor& color, int32_t drawMode,
                                 const uint8_t* coverage, int32_t coverageX, int32_t coverageY, int32_t coveragePitch,
                                 int32_t coverageHeight) override;
  void Blit(Image* source, int32_t x, int32_t y, const IntRect& sourceRect, const RgbaColor& color,
            int32_t drawMode) override;
  void BlitFloat(Image* source, float x, float y, const IntRect& sourceRect, const IntRect& clip,
                 const RgbaColor& color, int32_t drawMode) override;
  void BlitRotated(Image* source, float x, float y, const IntRect& sourceRect, const IntRect& clip,
                   const RgbaColor& color, int32_t drawMode, double angle, float centerX, float centerY) override;
  void StretchBlit(Image* source, const IntRect& destRect, const IntRect& sourceRect, const IntRect& clip,
                   const RgbaColor& color, int32_t drawMode, bool fastStretch) override;
  void BlitMatrix(Image* source, float x, float y, const Matrix3x3& matrix, const IntRect& clip,
                  const RgbaColor& color, int32_t drawMode, const IntRect& sourceRect, bool linearBlend) override;
  void DrawTriangles(Image* texture, const TexVertex* triangles, int32_t triangleCount, const IntRect& clip,
                     const RgbaColor& color, int32_t drawMode, float translateX, float translateY,
                     bool linearBlend) override;

  // Draw into other pixel memory (the display image's locked surface)
  // through the software rasteriser; see MemoryImageTransforms.h.
  static void BlitMatrixInto(const RgbaColor& color, Image* source, float x, float y, const Matrix3x3& matrix,
                             const IntRect& clip, const IntRect& sourceRect, void* destBits, int32_t pitch,
                             int32_t formatCode, bool linearBlend, const DrawnRows& rows);
  static void DrawTrianglesInto(const RgbaColor& color, const IntRect& clip, Image* texture,
                                const TexVertex* triangles, int32_t triangleCount, void* destBits, int32_t pitch,
                                int32_t formatCode, float translateX, float translateY, bool linearBlend,
                                const DrawnRows& rows);

  // ---- forms and caches ----
  virtual const uint32_t* GetNativeAlphaData(const DisplayPixelFormat& format);
  virtual const uint8_t* GetRLAlphaData();
  virtual const uint8_t* GetRLAdditiveData(const DisplayPixelFormat& format);
  virtual void PurgeBits();
  virtual void DeleteSWBuffers();
  virtual void Delete3DBuffers();
  virtual void DeleteExtraBuffers();
  virtual void ReInit();
  virtual void BitsChanged();
  virtual void CommitBits();
  virtual void DeleteNativeData();
  virtual void Clear();
  virtual void SetBits(const uint32_t* bits, int32_t width, int32_t height, bool commit);
  // SetBits without the copy: takes over an array of width x height + 1
  // words, the last one for the guard (a decoded file's, see
  // ImageLib::Image::ReleaseBits). Null gives a cleared picture.
  void AdoptBits(std::unique_ptr<uint32_t[]> bits, int32_t width, int32_t height, bool commit);
  // Negative sizes are taken as 0.
  virtual void Create(int32_t width, int32_t height);
  virtual uint32_t* GetBits();
  virtual void SetAlphaFlags(bool hasTransparency, bool hasAlpha);
  virtual void SetSurfaceBlitAllowed(bool allowed);
  virtual bool ConvertToPalette();

  // ---- state ----
  // Row pitch of the bits in bytes, for the rasteriser.
  int32_t PitchBytes() const;
  size_t GetPixelCount() const { return static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight); }
  // The bits as they stand (null while the pixels are in another form).
  uint32_t* PeekBits() const { return mBits.get(); }
  const uint32_t* GetPalette() const { return mPalette.get(); }
  const uint8_t* GetIndices() const { return mIndices.get(); }
  bool HasTransparency() const { return mHasTransparency; }
  bool HasAlpha() const { return mHasAlpha; }
  bool AreAlphaFlagsExplicit() const { return mAlphaFlagsExplicit; }
  bool AreBitsChanged() const { return mBitsChanged; }
  bool IsSurfaceBlitAllowed() const { return mSurfaceBlitAllowed; }
  bool GetPurgeBitsOption() const { return mPurgeBits; }
  bool GetPalettiseOption() const { return mPalettise; }
  // Set by the resource manager before it purges or when it defers
  // palettising an image that already has a surface.
  void SetPurgeBitsOption(bool on) { mPurgeBits = on; }
  void SetPalettiseOption(bool on) { mPalettise = on; }
  bool HasNativeAlphaData() const { return mNativeAlphaData != nullptr; }
  bool HasRLAlphaData() const { return mRLAlphaData != nullptr; }
  bool HasRLAdditiveData() const { return mRLAdditiveData != nullptr; }
  int32_t GetChangeCounter() const { return mChangeCounter; }
  // The change counter: every change of the pixels goes through BitsChanged.
  bool GetContentStamp(uint64_t* bits, uint64_t* surface) const override;
  uint32_t GetTextureOptions() const { return mTextureOptions; }
  void SetTextureOptions(uint32_t options) { mTextureOptions = options; }
  // Created, deleted and cleared by the 3D path only.
  TextureGrid* GetTextureData() const { return mTextureData; }
  void SetTextureData(TextureGrid* data) { mTextureData = data; }
  ImageServices* GetServices() const { return mServices; }

 protected:
  // Frees the bits and allocates width x height + 1 words ending in the guard.
  uint32_t* AllocateBits();
  void FreeCaches();

  std::unique_ptr<uint32_t[]> mBits;
  int32_t mChangeCounter = 0;
  TextureGrid* mTextureData = nullptr;
  uint32_t mTextureOptions = 0;
  std::unique_ptr<uint32_t[]> mPalette;  // 256 entries
  std::unique_ptr<uint8_t[]> mIndices;   // one per pixel, present exactly with the palette
  bool mAlphaFlagsExplicit = false;
  bool mHasTransparency = false;
  bool mHasAlpha = false;
  bool mSurfaceBlitAllowed = false;
  bool mPurgeBits = false;
  bool mPalettise = false;
  std::unique_ptr<uint32_t[]> mNativeAlphaData;  // 256 words in the palette form, else one per pixel
  DisplayPixelFormat mNativeFormat;              // the format the native data was built in
  std::unique_ptr<uint8_t[]> mRLAlphaData;
  std::unique_ptr<uint8_t[]> mRLAdditiveData;
  bool mBitsChanged = false;
  ImageServices* mServices = nullptr;  // not owned
};

// The image as a MemoryImage, or null when it is some other image.
inline MemoryImage* AsMemoryImage(Image* image) { return dynamic_cast<MemoryImage*>(image); }

}  // namespace Orvo
