/*
 * Turns drawing requests in local coordinates into calls on the destination image. Most calls add
 * the translation first; plain rectangles and unscaled images are then cut to the clip here, while
 * stretched, matrix and triangle drawing hands the clip on to the image. The clip is kept in
 * destination pixels, so a later Translate does not move it. The state's scale acts only in
 * DrawImage and DrawImagePart. Code that needs a narrower clip for a while can work on a copy of
 * the Graphics, as DrawImageBoxPart does, or use PushState and PopState.
 */
#include "render/graphics/Graphics.h"

#include "render/image/EmptyImage.h"
#include "render/graphics/GraphicsArithmetic.h"

namespace Orvo {

Graphics::Graphics(Image* destImage) {
  // Replacing null here lets the methods below use mDestImage without checking it.
  mState.mDestImage = destImage != nullptr ? destImage : &gEmptyImage;
  mState.mClipRect = IntRect(0, 0, mState.mDestImage->GetWidth(), mState.mDestImage->GetHeight());
}

// Only the current state is taken, so PopState on the copy cannot reach states saved on the other.
Graphics::Graphics(const Graphics& other) : mState(other.mState) {}

Graphics::~Graphics() = default;

Graphics* Graphics::Clone() const { return new Graphics(*this); }

// Saves the font and image pointers, not the objects, so both must still be alive when the state
// is restored and used.
void Graphics::PushState() { mStateStack.push_back(mState); }

void Graphics::PopState() {
  if (mStateStack.empty()) return;
  mState = mStateStack.back();
  mStateStack.pop_back();
}

void Graphics::Translate(int32_t dx, int32_t dy) {
  mState.mTransX += static_cast<float>(dx);
  mState.mTransY += static_cast<float>(dy);
}

int32_t Graphics::TranslatedX(int32_t x) const { return TruncToInt(mState.mTransX + static_cast<float>(x)); }

int32_t Graphics::TranslatedY(int32_t y) const { return TruncToInt(mState.mTransY + static_cast<float>(y)); }

const RgbaColor& Graphics::ImageTint() const { return mState.mColorizeImages ? mState.mColor : gColorWhite; }

void Graphics::ClearClipRect() {
  mState.mClipRect = IntRect(0, 0, mState.mDestImage->GetWidth(), mState.mDestImage->GetHeight());
  mState.mClipSet = false;
}

void Graphics::SetClipRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  mState.mClipSet = true;
  const IntRect bounds(0, 0, mState.mDestImage->GetWidth(), mState.mDestImage->GetHeight());
  // Uses the translation in force now. With a translation of (10, 20) on a 100 x 80 image, a
  // request for (0, 0, 200, 30) is stored as (10, 20, 90, 30).
  mState.mClipRect = IntRect(TranslatedX(x), TranslatedY(y), width, height).Intersection(bounds);
}

void Graphics::ClipRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  mState.mClipSet = true;
  // Starts from the old clip and not from the image bounds, so nested calls can only shrink the
  // area.
  mState.mClipRect = mState.mClipRect.Intersection(IntRect(TranslatedX(x), TranslatedY(y), width, height));
}

void Graphics::ClearRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  // Unlike FillRect, this ignores the colour and draw mode, so an alpha of 0 does not stop it.
  mState.mDestImage->ClearRect(IntRect(TranslatedX(x), TranslatedY(y), width, height).Intersection(mState.mClipRect));
}

void Graphics::FillRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (mState.mColor.mAlpha == 0) return;
  // The intersection goes to the image even when it is empty.
  mState.mDestImage->FillRect(IntRect(TranslatedX(x), TranslatedY(y), width, height).Intersection(mState.mClipRect),
                              mState.mColor, mState.mDrawMode);
}

void Graphics::DrawRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (mState.mColor.mAlpha == 0) return;
  const IntRect outline(TranslatedX(x), TranslatedY(y), WrapAdd(width, 1), WrapAdd(height, 1));
  // If the whole outline lies inside the clip, the image draws it in one call. That call takes the
  // plain width and height, without the extra pixel.
  if (outline.Intersection(mState.mClipRect) == outline) {
    mState.mDestImage->DrawRect(IntRect(outline.mX, outline.mY, width, height), mState.mColor, mState.mDrawMode);
    return;
  }
  // A partly clipped outline becomes four fills, each clipped by itself. The sides start one pixel
  // down and are height - 1 tall, so a translucent colour is not laid twice on the corners. For
  // width 4 and height 3, the top and bottom rows are 5 pixels wide and the sides cover rows 1 and
  // 2.
  FillRect(x, y, WrapAdd(width, 1), 1);
  FillRect(x, WrapAdd(y, height), WrapAdd(width, 1), 1);
  FillRect(x, WrapAdd(y, 1), 1, WrapSub(height, 1));
  FillRect(WrapAdd(x, width), WrapAdd(y, 1), 1, WrapSub(height, 1));
}

void Graphics::DrawImage(Image* image, int32_t x, int32_t y) {
  if (image == nullptr) return;
  // Scaling is handled only in DrawImagePart, so the whole image is passed there as its own source
  // rectangle.
  if (mState.mScaleX != 1.0f || mState.mScaleY != 1.0f) {
    DrawImagePart(image, x, y, IntRect(0, 0, image->GetWidth(), image->GetHeight()));
    return;
  }
  const int32_t tx = TranslatedX(x);
  const int32_t ty = TranslatedY(y);
  const IntRect r = IntRect(tx, ty, image->GetWidth(), image->GetHeight()).Intersection(mState.mClipRect);
  if (r.mWidth <= 0 || r.mHeight <= 0) return;
  // The source moves by as much as the clip cut off: an image placed at 10 under a clip that
  // begins at 14 is read from its column 4.
  mState.mDestImage->Blit(image, r.mX, r.mY, IntRect(WrapSub(r.mX, tx), WrapSub(r.mY, ty), r.mWidth, r.mHeight),
                          ImageTint(), mState.mDrawMode);
}

void Graphics::DrawImagePart(Image* image, int32_t x, int32_t y, const IntRect& src) {
  if (image == nullptr) return;
  // A source outside the image on any side would read outside its pixels.
  if (src.mX < 0 || src.mY < 0) return;
  // The sums are made in 64 bits so that a huge width cannot wrap around and pass the test.
  if (int64_t{src.mX} + src.mWidth > image->GetWidth() || int64_t{src.mY} + src.mHeight > image->GetHeight()) return;
  const int32_t tx = TranslatedX(x);
  const int32_t ty = TranslatedY(y);
  if (mState.mScaleX == 1.0f && mState.mScaleY == 1.0f) {
    const IntRect r = IntRect(tx, ty, src.mWidth, src.mHeight).Intersection(mState.mClipRect);
    if (r.mWidth <= 0 || r.mHeight <= 0) return;
    mState.mDestImage->Blit(image, r.mX, r.mY,
                            IntRect(WrapAdd(src.mX, WrapSub(r.mX, tx)), WrapAdd(src.mY, WrapSub(r.mY, ty)), r.mWidth,
                                    r.mHeight),
                            ImageTint(), mState.mDrawMode);
    return;
  }
  // Scaling is about the origin point, which stays where it is. The position is rounded down and
  // the size up. With origin 0 and scale 1.5, a part at 3 that is 5 wide runs from 4 up to 12, and
  // its neighbour at 8 starts at 12, so no gap opens.
  const float px = (static_cast<float>(tx) - mState.mScaleOrigX) * mState.mScaleX;
  const float py = (static_cast<float>(ty) - mState.mScaleOrigY) * mState.mScaleY;
  const float pw = static_cast<float>(src.mWidth) * mState.mScaleX;
  const float ph = static_cast<float>(src.mHeight) * mState.mScaleY;
  const IntRect dest(TruncToInt(std::floor(px) + mState.mScaleOrigX), TruncToInt(std::floor(py) + mState.mScaleOrigY),
                     TruncToInt(std::ceil(pw)), TruncToInt(std::ceil(ph)));
  mState.mDestImage->StretchBlit(image, dest, src, mState.mClipRect, ImageTint(), mState.mDrawMode,
                                 mState.mFastStretch);
}

void Graphics::DrawImageStretched(Image* image, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (image == nullptr) return;
  // The destination goes out uncut, with the clip beside it, because trimming it here would change
  // the stretch ratio.
  mState.mDestImage->StretchBlit(image, IntRect(TranslatedX(x), TranslatedY(y), width, height),
                                 IntRect(0, 0, image->GetWidth(), image->GetHeight()), mState.mClipRect, ImageTint(),
                                 mState.mDrawMode, mState.mFastStretch);
}

void Graphics::DrawImageStretchedPart(Image* image, const IntRect& destRect, const IntRect& sourceRect) {
  if (image == nullptr) return;
  mState.mDestImage->StretchBlit(image,
                                 IntRect(TranslatedX(destRect.mX), TranslatedY(destRect.mY), destRect.mWidth,
                                         destRect.mHeight),
                                 sourceRect, mState.mClipRect, ImageTint(), mState.mDrawMode, mState.mFastStretch);
}

void Graphics::DrawImageMatrix(Image* image, const Matrix3x3& matrix, const IntRect& sourceRect, float x, float y) {
  if (image == nullptr) return;
  // The translation is added as a float and not truncated, so fractional positions reach the
  // image.
  mState.mDestImage->BlitMatrix(image, mState.mTransX + x, mState.mTransY + y, matrix, mState.mClipRect, ImageTint(),
                                mState.mDrawMode, sourceRect, mState.mLinearBlend);
}

void Graphics::DrawTriangles(Image* texture, const TexVertex* triangles, int32_t triangleCount) {
  // The translation is passed as arguments, so the caller's vertices stay unchanged and can be
  // used again.
  mState.mDestImage->DrawTriangles(texture, triangles, triangleCount, mState.mClipRect, ImageTint(), mState.mDrawMode,
                                   mState.mTransX, mState.mTransY, mState.mLinearBlend);
}

void Graphics::DrawTrianglesTwoTextures(Image* texture, const TwoTextureVertex* triangles, int32_t triangleCount,
                                        Image* secondTexture, int32_t option) {
  mState.mDestImage->DrawTrianglesTwoTextures(texture, triangles, triangleCount, mState.mClipRect, ImageTint(),
                                              mState.mDrawMode, mState.mTransX, mState.mTransY, mState.mLinearBlend,
                                              secondTexture, option);
}

void Graphics::SetImageMatrices(const float* world, const float* projection, const float* view) {
  // The matrices go to the image and are not part of GraphicsState, so PopState does not bring
  // back earlier ones.
  mState.mDestImage->SetMatrices(world, projection, view);
}

void Graphics::DrawImageBox(const IntRect& destRect, Image* image) {
  if (image == nullptr) return;
  DrawImageBoxPart(destRect, IntRect(0, 0, image->GetWidth(), image->GetHeight()), image);
}

void Graphics::DrawImageBoxPart(const IntRect& dest, const IntRect& src, Image* image) {
  if (image == nullptr || src.mWidth <= 0 || src.mHeight <= 0) return;
  // Corners take a third rounded down and the middle takes the rest: 32 pixels split into 10, 12
  // and 10. A source 1 or 2 wide has empty corners and is all middle. The middle is therefore at
  // least 1, which the divisions below rely on.
  const int32_t cw = src.mWidth / 3;
  const int32_t ch = src.mHeight / 3;
  const int32_t mw = src.mWidth - 2 * cw;
  const int32_t mh = src.mHeight - 2 * ch;
  const int32_t midX = WrapAdd(src.mX, cw);
  const int32_t rightX = WrapAdd(midX, mw);
  const int32_t midY = WrapAdd(src.mY, ch);
  const int32_t bottomY = WrapAdd(midY, mh);
  const int32_t destRight = WrapSub(WrapAdd(dest.mX, dest.mWidth), cw);
  const int32_t destBottom = WrapSub(WrapAdd(dest.mY, dest.mHeight), ch);
  const int32_t innerX = WrapAdd(dest.mX, cw);
  const int32_t innerY = WrapAdd(dest.mY, ch);
  // The space between the corners, negative when the destination is narrower than two of them: 15
  // wide with corners of 10 gives -5. The tile count is then 0 and only the corners are drawn,
  // overlapping.
  const int64_t n = int64_t{dest.mWidth} - 2 * int64_t{cw};
  const int64_t m = int64_t{dest.mHeight} - 2 * int64_t{ch};
  // Rounds up so that the tiles cover the whole gap: a gap of 80 with 12-pixel tiles needs 7, and
  // the clip cuts off the last 4 pixels.
  const int64_t columns = n > 0 ? (n + mw - 1) / mw : 0;
  const int64_t rows = m > 0 ? (m + mh - 1) / mh : 0;
  // The offset is computed in 64 bits and added as unsigned, so an extreme position wraps instead
  // of overflowing a signed int.
  auto at = [](int32_t base, int64_t k, int32_t step) {
    return static_cast<int32_t>(static_cast<uint32_t>(base) + static_cast<uint32_t>(k * step));
  };

  DrawImagePart(image, dest.mX, dest.mY, IntRect(src.mX, src.mY, cw, ch));
  DrawImagePart(image, destRight, dest.mY, IntRect(rightX, src.mY, cw, ch));
  DrawImagePart(image, dest.mX, destBottom, IntRect(src.mX, bottomY, cw, ch));
  DrawImagePart(image, destRight, destBottom, IntRect(rightX, bottomY, cw, ch));

  {
    // A copy takes the narrower clip, so this object's own clip is unchanged for the next block
    // and for the caller.
    Graphics edges(*this);
    // Narrowed only across, to cut the last tile before the right corner. The full height stays
    // because the loop draws both the top and the bottom edge.
    edges.ClipRect(innerX, dest.mY, ClampToInt(n), dest.mHeight);
    for (int64_t k = 0; k < columns; ++k) {
      edges.DrawImagePart(image, at(innerX, k, mw), dest.mY, IntRect(midX, src.mY, mw, ch));
      edges.DrawImagePart(image, at(innerX, k, mw), destBottom, IntRect(midX, bottomY, mw, ch));
    }
  }
  {
    Graphics edges(*this);
    // The same for the sides: narrowed only in height, with the full width kept for the left and
    // right edges.
    edges.ClipRect(dest.mX, innerY, dest.mWidth, ClampToInt(m));
    for (int64_t k = 0; k < rows; ++k) {
      edges.DrawImagePart(image, dest.mX, at(innerY, k, mh), IntRect(src.mX, midY, cw, mh));
      edges.DrawImagePart(image, destRight, at(innerY, k, mh), IntRect(rightX, midY, cw, mh));
    }
  }
  {
    Graphics centre(*this);
    // Centre tiles can run over both to the right and below, so this clip is narrowed in both
    // directions to keep them off the edges.
    centre.ClipRect(innerX, innerY, ClampToInt(n), ClampToInt(m));
    for (int64_t k = 0; k < columns; ++k) {
      for (int64_t j = 0; j < rows; ++j) {
        centre.DrawImagePart(image, at(innerX, k, mw), at(innerY, j, mh), IntRect(midX, midY, mw, mh));
      }
    }
  }
}

}  // namespace Orvo
