/*
 * Gives images their default behaviour: a subclass overrides the drawing calls it can carry out,
 * and the others draw nothing. Outlines and scan lines are the exception, since they are broken
 * down into FillRect calls, so a subclass that supplies FillRect alone gets both. The rest keeps
 * cel layout and animation data when images are copied, and passes word of a changing or dying
 * image to the one watch installed on the current thread.
 */
#include "render/image/Image.h"

namespace Orvo {

// The animation is cloned, so the two images never share one and either can be destroyed first.
Image::Image(const Image& other)
    : mWidth(other.mWidth),
      mHeight(other.mHeight),
      mCelRows(other.mCelRows),
      mCelColumns(other.mCelColumns),
      mAnimation(other.mAnimation ? std::make_unique<ImageAnimation>(*other.mAnimation) : nullptr) {}

namespace {
// One slot per thread: a watch hears only of changes notified on the thread that installed it.
thread_local ImageChangeWatch* tImageChangeWatch = nullptr;
}  // namespace

// Hands back the watch it replaces so that the caller can reinstall it afterwards, which lets
// watches nest. Null turns notification off for this thread.
ImageChangeWatch* SetImageChangeWatch(ImageChangeWatch* watch) {
  ImageChangeWatch* previous = tImageChangeWatch;
  tImageChangeWatch = watch;
  return previous;
}

void NotifyImageChanging(const Image* image) {
  if (tImageChangeWatch != nullptr) tImageChangeWatch->ImageChanging(image);
}

// By now the subclass part is already destroyed, so a watch called from here can use the pointer
// to identify the image but can't reach its pixels or overrides.
Image::~Image() { NotifyImageChanging(this); }

// With cels of 32 x 48, column 2 and row 1 give (64, 48, 32, 48). The indices aren't checked
// against the cel counts.
IntRect Image::GetCelRect(int32_t column, int32_t row) const {
  const int32_t w = GetCelWidth();
  const int32_t h = GetCelHeight();
  // Products wrap like the 32-bit arithmetic they stand for.
  return IntRect(static_cast<int32_t>(static_cast<uint32_t>(column) * static_cast<uint32_t>(w)),
                 static_cast<int32_t>(static_cast<uint32_t>(row) * static_cast<uint32_t>(h)), w, h);
}

// Replaces the target's animation, dropping it when this image has none. The target keeps its own
// size.
void Image::CopyAttributesTo(Image* target) const {
  target->mCelRows = mCelRows;
  target->mCelColumns = mCelColumns;
  target->mAnimation = mAnimation ? std::make_unique<ImageAnimation>(*mAnimation) : nullptr;
}

bool Image::FillPolygon(const IntPoint*, int32_t, const IntRect&, const RgbaColor&, int32_t, float, float) {
  return false;
}

void Image::FillRect(const IntRect&, const RgbaColor&, int32_t) {}

// The outline reaches one pixel past the width and height: (10, 20, 5, 4) covers columns 10 to 15
// and rows 20 to 24. The sides run only over rows 21 to 23, because the corners belong to the
// horizontal edges and a blended colour would show twice there.
void Image::DrawRect(const IntRect& r, const RgbaColor& color, int32_t drawMode) {
  FillRect(IntRect(r.mX, r.mY, r.mWidth + 1, 1), color, drawMode);
  FillRect(IntRect(r.mX, r.mY + r.mHeight, r.mWidth + 1, 1), color, drawMode);
  FillRect(IntRect(r.mX, r.mY + 1, 1, r.mHeight - 1), color, drawMode);
  FillRect(IntRect(r.mX + r.mWidth, r.mY + 1, 1, r.mHeight - 1), color, drawMode);
}

void Image::ClearRect(const IntRect&) {}

void Image::DrawLine(double, double, double, double, const RgbaColor&, int32_t) {}

void Image::DrawLineAA(double, double, double, double, const RgbaColor&, int32_t) {}

void Image::FillScanLines(const ScanSpan* spans, int32_t count, const RgbaColor& color, int32_t drawMode) {
  for (int32_t i = 0; i < count; ++i) {
    FillRect(IntRect(spans[i].x, spans[i].y, spans[i].width, 1), color, drawMode);
  }
}

void Image::FillScanLinesWithCoverage(ScanSpan*, int32_t, const RgbaColor&, int32_t, const uint8_t*, int32_t, int32_t,
                                      int32_t, int32_t) {}

void Image::Blit(Image*, int32_t, int32_t, const IntRect&, const RgbaColor&, int32_t) {}

void Image::BlitFloat(Image*, float, float, const IntRect&, const IntRect&, const RgbaColor&, int32_t) {}

void Image::BlitRotated(Image*, float, float, const IntRect&, const IntRect&, const RgbaColor&, int32_t, double, float,
                        float) {}

void Image::StretchBlit(Image*, const IntRect&, const IntRect&, const IntRect&, const RgbaColor&, int32_t, bool) {}

void Image::BlitMatrix(Image*, float, float, const Matrix3x3&, const IntRect&, const RgbaColor&, int32_t,
                       const IntRect&, bool) {}

void Image::DrawTriangles(Image*, const TexVertex*, int32_t, const IntRect&, const RgbaColor&, int32_t, float, float,
                          bool) {}

void Image::DrawTrianglesTwoColors(Image*, const TwoColorVertex*, int32_t, const IntRect&, const RgbaColor&, int32_t,
                                   float, float, bool) {}

void Image::DrawTrianglesTwoTextures(Image*, const TwoTextureVertex*, int32_t, const IntRect&, const RgbaColor&,
                                     int32_t, float, float, bool, Image*, int32_t) {}

void Image::DrawTrianglesTwoColorsWrapped(Image*, const TwoColorVertex*, int32_t, const IntRect&, const RgbaColor&,
                                          int32_t, float, float, bool) {}

void Image::BlitMirror(Image*, int32_t, int32_t, const IntRect&, const RgbaColor&, int32_t) {}

void Image::StretchBlitMirror(Image*, const IntRect&, const IntRect&, const IntRect&, const RgbaColor&, int32_t,
                              bool) {}

void Image::BlitTwoTextures(Image*, int32_t, int32_t, const IntRect&, const RgbaColor&, int32_t, Image*, float, float,
                            float, float, int32_t) {}

void Image::StretchBlitTwoTextures(Image*, float, float, float, float, const RgbaColor&, int32_t, int32_t, float, float,
                                   float, float) {}

void Image::SetMatrices(const float*, const float*, const float*) {}

void Image::ResetMatrices() {}

// False means there is no stamp, and both outputs are left unwritten, so callers must test the
// result before reading them.
bool Image::GetContentStamp(uint64_t* /*bits*/, uint64_t* /*surface*/) const { return false; }

}  // namespace Orvo
