#pragma once

// The fixed set of sprites of one effect scene. Emitting takes the oldest
// free sprite and appends it to the live list; StepAll steps the live ones in
// order and hands the dead ones back to the end of the free list. Nothing is
// allocated after Init: both lists hold at most every sprite, so they never
// grow, and emitting or dying only moves pointers.

#include <cstdint>
#include <memory>
#include <vector>

#include "minigames/effects/EffectSprite.h"

namespace Orvo {

struct DebrisBurst;

class EffectSpritePool {
 public:
  // Drops the old sprites and makes count new ones (opaque black, not alive),
  // all free in array order.
  void Init(int32_t count);

  // The first free sprite, now the last live one; null when none is free
  // (emitters stop there and nothing is queued).
  EffectSprite* Take();
  // Each live sprite's step in list order; a sprite no longer alive goes to
  // the back of the free list, the rest keep their order.
  void StepAll();
  // Draw mode as given, images colourised, every live sprite through matrix,
  // then draw mode normal and colourising off.
  void Draw(Graphics& g, const Matrix3x3& matrix, const RgbaColor& tint, int32_t drawMode) const;
  // The same with each sprite's glint (debris).
  void DrawGlinting(Graphics& g, const Matrix3x3& matrix, const RgbaColor& tint, int32_t drawMode) const;
  // One collapse tick of debris: pieces whose anchor the sweep line has
  // passed fall faster; a piece below its floor dies and bursts. The dead
  // leave the live list in the following StepAll.
  void FallAndBurst(float sweepY, DebrisBurst& burst);

  int32_t GetCount() const { return mCount; }
  const std::vector<EffectSprite*>& GetLive() const { return mLive; }
  int32_t GetFreeCount() const { return static_cast<int32_t>(mFreeSize); }
  // The free sprite at position i of the free list (0 is taken next).
  EffectSprite* GetFree(int32_t i) const;
  EffectSprite* GetSprite(int32_t i) const { return &mSprites[static_cast<size_t>(i)]; }

 private:
  void PushFree(EffectSprite* sprite);

  int32_t mCount = 0;
  std::unique_ptr<EffectSprite[]> mSprites;
  // The free list as a ring of mCount slots: oldest at mFreeHead.
  std::vector<EffectSprite*> mFree;
  size_t mFreeHead = 0;
  size_t mFreeSize = 0;
  std::vector<EffectSprite*> mLive;
};

}  // namespace Orvo
