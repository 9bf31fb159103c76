// The effect sprite pool: taking, stepping, returning and drawing sprites,
// and the debris collapse.

#include "minigames/effects/EffectSpritePool.h"

#include <algorithm>

#include "minigames/effects/DebrisBurst.h"
#include "render/graphics/Graphics.h"

namespace Orvo {

// Keeps the sprites in one array and moves pointers to them between a ring of free sprites and a
// list of live ones. Take moves the sprite at the ring's head to the end of the live list; StepAll
// steps the live sprites and puts the dead back at the ring's tail. The two draw methods walk the
// live list in the order the sprites were taken. FallAndBurst clears the alive flag and leaves the
// pointer where it is, so it relies on a StepAll afterwards.
void EffectSpritePool::Init(int32_t count) {
  // A negative count gives an empty pool. The ring then has no slots, and Take and GetFree return
  // null before they reach the modulo by its size.
  mCount = std::max(count, 0);
  const size_t n = static_cast<size_t>(mCount);
  mSprites = std::make_unique<EffectSprite[]>(n);
  mFree.assign(n, nullptr);
  for (size_t i = 0; i < n; ++i) mFree[i] = &mSprites[i];
  mFreeHead = 0;
  mFreeSize = n;
  mLive.clear();
  mLive.reserve(n);
}

EffectSprite* EffectSpritePool::Take() {
  if (mFreeSize == 0) return nullptr;
  EffectSprite* sprite = mFree[mFreeHead];
  mFreeHead = (mFreeHead + 1) % mFree.size();
  --mFreeSize;
  mLive.push_back(sprite);
  return sprite;
}

EffectSprite* EffectSpritePool::GetFree(int32_t i) const {
  if (i < 0 || static_cast<size_t>(i) >= mFreeSize) return nullptr;
  return mFree[(mFreeHead + static_cast<size_t>(i)) % mFree.size()];
}

void EffectSpritePool::PushFree(EffectSprite* sprite) {
  // The slot just past the last free sprite. With 50 slots, the head at 45 and 10 free, it is 55 %
  // 50 = 5.
  mFree[(mFreeHead + mFreeSize) % mFree.size()] = sprite;
  ++mFreeSize;
}

void EffectSpritePool::StepAll() {
  // Survivors are packed towards the front during the walk. kept can't run ahead of the position
  // being read, so no unread pointer is overwritten.
  size_t kept = 0;
  for (EffectSprite* sprite : mLive) {
    sprite->Step();
    if (sprite->IsAlive())
      mLive[kept++] = sprite;
    else
      PushFree(sprite);
  }
  mLive.resize(kept);
}

void EffectSpritePool::Draw(Graphics& g, const Matrix3x3& matrix, const RgbaColor& tint, int32_t drawMode) const {
  g.SetDrawMode(drawMode);
  g.SetColorizeImages(true);
  for (const EffectSprite* sprite : mLive) sprite->Draw(g, matrix, tint);
  g.SetDrawMode(0);
  g.SetColorizeImages(false);
}

void EffectSpritePool::DrawGlinting(Graphics& g, const Matrix3x3& matrix, const RgbaColor& tint,
                                    int32_t drawMode) const {
  g.SetDrawMode(drawMode);
  g.SetColorizeImages(true);
  for (const EffectSprite* sprite : mLive) sprite->DrawWithGlint(g, matrix, tint);
  g.SetDrawMode(0);
  g.SetColorizeImages(false);
}

void EffectSpritePool::FallAndBurst(float sweepY, DebrisBurst& burst) {
  for (EffectSprite* piece : mLive) {
    DebrisMotion& d = piece->debris;
    if (!(sweepY > d.anchorY)) continue;
    // The speed grows before it is applied: a piece starting at speed 0 drops 0.05, then 0.10,
    // then 0.15 px, as long as the sweep line stays below its anchor.
    d.fallSpeed += 0.05f;
    d.anchorY += d.fallSpeed;
    // y is where the piece's last step put it.
    if (piece->y > d.floorY) {
      piece->flags &= static_cast<uint8_t>(~kEffectAlive);
      burst.FireAt(piece->x, piece->y);
    }
  }
}

}  // namespace Orvo
