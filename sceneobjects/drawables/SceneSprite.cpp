// The sprite: cell and clip selection, drawing, pixel hit tests, random
// opaque points and texture changes at run time.

#include "sceneobjects/drawables/SceneSprite.h"

#include <cmath>
#include <typeinfo>

#include "core/util/StringUtils.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/model/SceneRandom.h"
#include "scene/services/GameLookups.h"
#include "sceneobjects/drawables/DissolveStart.h"
#include "sceneobjects/drawables/ObjectDrawState.h"

namespace Orvo {

namespace {

// Turns the cell and clip that a key names into a source rectangle of the image and a quad to draw
// it on. ApplyKey works both out; Draw, HitTest and StartDissolve later read mSourceRect as it
// stands, so a new image needs a key applied after it. SetTexture and SetImage see to that by
// editing the first key and then rewinding through ShowFirstKeyNow. Pixel tests need a
// MemoryImage, and they count local positions in image pixels from the centre.
IntRect ImageBounds(const Image& image) { return IntRect(0, 0, image.GetWidth(), image.GetHeight()); }

bool IsEmpty(const IntRect& rect) { return rect.mWidth <= 0 || rect.mHeight <= 0; }

// The point at fractions (u, v) of a quad, bilinear between its edges.
ScenePoint QuadPoint(const SceneQuad& q, float u, float v) {
  // Corners run top left, top right, bottom right, bottom left, so the bottom edge goes from c[3]
  // to c[2]. On a quad from (-50, -25) to (50, 25), u = 0.25 and v = 1 give (-25, 25).
  const FloatPoint* c = q.mCorners;
  const float topX = c[0].mX + u * (c[1].mX - c[0].mX);
  const float topY = c[0].mY + u * (c[1].mY - c[0].mY);
  const float bottomX = c[3].mX + u * (c[2].mX - c[3].mX);
  const float bottomY = c[3].mY + u * (c[2].mY - c[3].mY);
  return ScenePoint(topX + v * (bottomX - topX), topY + v * (bottomY - topY));
}

// The first key of the current animation, when there is one.
SceneObjectKey* FirstKey(const SceneObject& object) {
  SceneAnimation* animation = object.GetCurrentAnimation();
  return animation != nullptr ? animation->GetFirstKey() : nullptr;
}

}  // namespace

// The base gets false because virtual calls made during its constructor would not reach this
// class's overrides. InitObject waits until the sprite's own members exist.
SceneSprite::SceneSprite(AnimationCore* owner, bool init) : ScenePolygon(owner, false) {
  if (init) InitObject();
}

SceneSprite::~SceneSprite() = default;

SceneObjectKey* SceneSprite::CreateKey() { return new SceneSpriteKey(true); }

void SceneSprite::Reset() {
  ScenePolygon::Reset();
  mImage = nullptr;
  // Cleared along with the image, or ResolveResources would fetch the old one again.
  mTextureName.clear();
  mClip = false;
  mCellColumn = 0;
  mCellRow = 0;
}

bool SceneSprite::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "texture") {
    mTextureName = value;
    // The name is kept even when this gives null, so that ResolveResources can try again.
    mImage = GetGameImage(value);
    return true;
  }
  if (name == "texture_clip") {
    int number = 0;
    // A value that does not parse leaves mClip as it was; the attribute goes on to the base in
    // either case.
    if (ParseInt(value, &number)) mClip = number != 0;
  }
  return ScenePolygon::SetAttribute(name, value);
}

void SceneSprite::ResolveResources() {
  if (mImage == nullptr) mImage = GetGameImage(mTextureName);
  ScenePolygon::ResolveResources();
}

// With cells of 64 by 64 in an image 150 wide, column 2 starts at x = 128 and is cut to a width of
// 22; column 3 starts at 192 and gives the empty rectangle.
IntRect SceneSprite::CellSourceRect(int32_t column, int32_t row) const {
  if (mImage == nullptr) return IntRect();
  // 64 bits, because a large column or row times the cell size can pass the int32 range.
  const int64_t width = mImage->GetCelWidth();
  const int64_t height = mImage->GetCelHeight();
  const int64_t x = column * width;
  const int64_t y = row * height;
  // A cell wholly beyond the image keeps nothing of it.
  if (x >= mImage->GetWidth() || y >= mImage->GetHeight() || x + width <= 0 || y + height <= 0) return IntRect();
  // The test above keeps x and y near the image, so the casts lose nothing.
  return IntRect(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(width),
                 static_cast<int32_t>(height))
      .Intersection(ImageBounds(*mImage));
}

// Needs mImage to be set, which ApplyKey checks, and reads mQuad, which must already belong to the
// same key.
void SceneSprite::ComputeClip(int32_t column, int32_t row, const IntRect& clip) {
  const int32_t width = mImage->GetCelWidth();
  const int32_t height = mImage->GetCelHeight();
  // Also keeps the divisions below from dividing by zero.
  if (width <= 0 || height <= 0) {
    mClipQuad = SceneQuad();
    mSourceRect = IntRect();
    return;
  }
  const IntRect r = clip.Intersection(IntRect(0, 0, width, height));
  // The clip becomes fractions of the cell, so it follows a quad of another size or shape. In a
  // cell 100 wide, a clip from x = 25 with width 50 covers 0.25 to 0.75 of the quad.
  const float uLeft = static_cast<float>(r.mX) / static_cast<float>(width);
  const float uRight = static_cast<float>(r.mX + r.mWidth) / static_cast<float>(width);
  const float vTop = static_cast<float>(r.mY) / static_cast<float>(height);
  const float vBottom = static_cast<float>(r.mY + r.mHeight) / static_cast<float>(height);
  mClipQuad.mCorners[0] = QuadPoint(mQuad, uLeft, vTop);
  mClipQuad.mCorners[1] = QuadPoint(mQuad, uRight, vTop);
  mClipQuad.mCorners[2] = QuadPoint(mQuad, uRight, vBottom);
  mClipQuad.mCorners[3] = QuadPoint(mQuad, uLeft, vBottom);
  // The clipped part of the cell, within the image.
  const IntRect cell = CellSourceRect(column, row);
  const int64_t x = int64_t{column} * width + r.mX;
  const int64_t y = int64_t{row} * height + r.mY;
  // Tested before the casts below: only a cell that overlaps the image proves that x and y fit in
  // 32 bits.
  if (IsEmpty(cell) || IsEmpty(r)) {
    mSourceRect = IntRect();
    return;
  }
  mSourceRect = IntRect(static_cast<int32_t>(x), static_cast<int32_t>(y), r.mWidth, r.mHeight).Intersection(cell);
}

void SceneSprite::ApplyKey(const SceneObjectKey* key) {
  // The base goes first, since ComputeClip builds the clip quad from mQuad.
  ScenePolygon::ApplyKey(key);
  const auto* spriteKey = dynamic_cast<const SceneSpriteKey*>(key);
  // Without an image the source rectangle and cell keep their last values.
  if (spriteKey == nullptr || mImage == nullptr) return;
  if (mClip) {
    ComputeClip(spriteKey->mCellColumn, spriteKey->mCellRow, spriteKey->mClipRect);
  } else {
    mSourceRect = CellSourceRect(spriteKey->mCellColumn, spriteKey->mCellRow);
  }
  mCellColumn = spriteKey->mCellColumn;
  mCellRow = spriteKey->mCellRow;
}

// Only the exact class can answer for its Draw; a subclass may override it and has to give its own
// answer.
bool SceneSprite::HasSideEffectFreeDraw() const { return typeid(*this) == typeid(SceneSprite); }

int32_t SceneSprite::UpdatesUntilChange() const {
  return typeid(*this) == typeid(SceneSprite) ? BaseUpdatesUntilChange() : kChangeUnknown;
}

void SceneSprite::Draw(Graphics& g) {
  // An empty source rectangle holds back a running dissolve as well.
  if (mImage == nullptr || IsEmpty(mSourceRect)) return;
  ObjectDrawState state(g, mDrawMode, mEffectiveColor, true);
  if (mEffectMesh != nullptr) {
    // A running dissolve draws its mesh in place of the picture.
    mEffectMesh->Draw(g);
  } else {
    // ComputeClip sets mClipQuad and mSourceRect as a pair; without clipping the whole cell fills
    // mQuad.
    g.DrawImageTransformed(mImage, mClip ? mClipQuad : mQuad, mWorldMatrix, mSourceRect);
  }
}

bool SceneSprite::HitTest(int32_t x, int32_t y) { return HitTestRect(x, y, mSourceRect); }

bool SceneSprite::HitTestRect(int32_t x, int32_t y, const IntRect& source) {
  // Only a MemoryImage gives access to its pixels, so other images are never hit.
  auto* image = dynamic_cast<MemoryImage*>(mImage);
  if (image == nullptr) return false;
  // One local unit counts as one image pixel, whatever the size of the quad. For a source of (64,
  // 0, 64, 64), the local origin is pixel (96, 32); local x = 31.4 gives 127, the last column, and
  // 31.5 rounds to 128 and misses.
  const ScenePoint local = WorldToLocal(ScenePoint(static_cast<float>(x), static_cast<float>(y)));
  // The pixel is chosen first and then tested, so a point just short of
  // the rectangle's far edge never reads the next cell or row.
  const double px = std::round(source.mX + (source.mWidth / 2 + static_cast<double>(local.mX)));
  const double py = std::round(source.mY + (source.mHeight / 2 + static_cast<double>(local.mY)));
  // Written as a negation so that NaN, which fails every comparison, is turned away too.
  if (!(px >= source.mX && py >= source.mY)) return false;
  if (px >= static_cast<double>(source.mX) + source.mWidth || py >= static_cast<double>(source.mY) + source.mHeight)
    return false;
  // The caller may pass a rectangle that reaches past the image, so the image's own bounds are
  // tested before indexing.
  if (px >= image->GetWidth() || py >= image->GetHeight() || px < 0 || py < 0) return false;
  const uint32_t* bits = image->GetBits();
  if (bits == nullptr) return false;
  const size_t index = static_cast<size_t>(py) * static_cast<size_t>(image->GetWidth()) + static_cast<size_t>(px);
  // Alpha is the top byte of the pixel.
  return (bits[index] >> 24) != 0;
}

bool SceneSprite::GetRandomPoint(ScenePoint* point) {
  auto* image = dynamic_cast<MemoryImage*>(mImage);
  // Without an image any point of the box between corners 0 and 2 will do.
  if (mImage == nullptr) {
    const SceneQuad q = GetLocalQuad();
    // Two statements fix the order of the draws, so one seed gives the same point each time.
    const int r1 = RandomNext15(gEffectRandomSeed);
    const int r2 = RandomNext15(gEffectRandomSeed);
    point->mX = q.mCorners[0].mX + (q.mCorners[2].mX - q.mCorners[0].mX) * static_cast<float>(r1) / 32768.0f;
    point->mY = q.mCorners[0].mY + (q.mCorners[2].mY - q.mCorners[0].mY) * static_cast<float>(r2) / 32768.0f;
    return true;
  }
  const int64_t width = mImage->GetWidth();
  const int64_t height = mImage->GetHeight();
  // Multiplied in 64 bits before dividing: a draw of 16384 in a width of 200 starts at column 100.
  const int64_t startX = width * RandomNext15(gEffectRandomSeed) / 32768;
  const int64_t startY = height * RandomNext15(gEffectRandomSeed) / 32768;
  // Bits are fetched only for a positive size, which also keeps the remainders below from dividing
  // by zero.
  const uint32_t* bits = image != nullptr && width > 0 && height > 0 ? image->GetBits() : nullptr;
  if (bits == nullptr) return false;
  // Starts at the random pixel and wraps round, so each pixel is looked at once at most and a
  // fully transparent image ends in false. With height 4 and startY 3 the rows go 3, 0, 1, 2.
  for (int64_t i = 0; i < height; ++i) {
    const int64_t row = (i + startY) % height;
    for (int64_t j = 0; j < width; ++j) {
      const int64_t column = (j + startX) % width;
      if ((bits[row * width + column] >> 24) != 0) {
        // Back to local coordinates, with the centre of the whole image as origin.
        point->mX = static_cast<float>(column - width / 2);
        point->mY = static_cast<float>(row - height / 2);
        return true;
      }
    }
  }
  return false;
}

void SceneSprite::ShowFirstKeyNow() {
  // Rewinding comes first, since colours and matrices have to follow from the first key's values.
  RewindAnimationTree(true);
  UpdateColorTree();
  UpdateTransformTree();
}

void SceneSprite::SetTexture(const std::string& name) {
  // Dropping the image leaves the first key's quad and cell alone.
  if (name.empty()) {
    mImage = nullptr;
    mTextureName.clear();
  } else {
    mTextureName = name;
    mImage = GetGameImage(name);
    if (auto* key = dynamic_cast<SceneSpriteKey*>(FirstKey(*this))) {
      // An image that is not found keeps the old quad, but the cell still goes back to (0, 0). A
      // cell of 64 by 32 gives corners from (-32, -16) to (32, 16).
      if (mImage != nullptr) {
        const float width = static_cast<float>(mImage->GetCelWidth());
        const float height = static_cast<float>(mImage->GetCelHeight());
        key->mQuad.mCorners[0] = ScenePoint(-width / 2, -height / 2);
        key->mQuad.mCorners[1] = ScenePoint(width - width / 2, -height / 2);
        key->mQuad.mCorners[2] = ScenePoint(width - width / 2, height - height / 2);
        key->mQuad.mCorners[3] = ScenePoint(-width / 2, height - height / 2);
      }
      key->mCellColumn = 0;
      key->mCellRow = 0;
    }
  }
  ShowFirstKeyNow();
}

void SceneSprite::SetImage(Image* image) {
  mImage = image;
  // The image did not come from this name, so the name must not bring the old one back.
  mTextureName.clear();
  if (auto* key = dynamic_cast<SceneSpriteKey*>(FirstKey(*this)); key != nullptr && image != nullptr) {
    key->mQuad.SetCentered(static_cast<float>(image->GetCelWidth()), static_cast<float>(image->GetCelHeight()));
    key->mCellColumn = 0;
    key->mCellRow = 0;
  }
  ShowFirstKeyNow();
}

void SceneSprite::StartDissolve(const SceneEffect* effect, cParticleSystem* particles) {
  if (mImage == nullptr || effect == nullptr) return;
  const float width = static_cast<float>(mImage->GetWidth());
  const float height = static_cast<float>(mImage->GetHeight());
  if (width <= 0.0f || height <= 0.0f) return;
  // Texture coordinates are fractions of the whole image, not of the cell: a source of (64, 0, 64,
  // 64) in an image of 256 by 128 gives 0.25 to 0.5 across and 0 to 0.5 down.
  const float left = static_cast<float>(mSourceRect.mX) / width;
  const float top = static_cast<float>(mSourceRect.mY) / height;
  const float right = left + static_cast<float>(mSourceRect.mWidth) / width;
  const float bottom = top + static_cast<float>(mSourceRect.mHeight) / height;
  const CornerTexCoords texCoords = {FloatPoint{left, top}, FloatPoint{right, top}, FloatPoint{right, bottom},
                                     FloatPoint{left, bottom}};
  // The last argument is false because the image stays with the resource cache; SceneText passes
  // true for a picture it made itself.
  StartDissolveMesh(*this, *effect, particles, mQuad, texCoords, mImage, false);
}

SceneObject* SceneSprite::Clone(const std::string& newId, SceneObject* newParent) {
  SceneObject* copy = ScenePolygon::Clone(newId, newParent);
  if (auto* sprite = dynamic_cast<SceneSprite*>(copy)) {
    sprite->mImage = mImage;
    sprite->mTextureName = mTextureName;
    sprite->mClip = mClip;
    // Copied with the quad so that the clone can draw before a key is applied to it.
    sprite->mSourceRect = mSourceRect;
    sprite->mClipQuad = mClipQuad;
  }
  return copy;
}

}  // namespace Orvo
