#pragma once

// The two-click carry the games of this folder share: the first click takes
// a piece, which then follows the pointer in the game's own space (with or
// without the offset at which it was taken), and the next click puts it
// down; each piece taken gets the next number of the game's layer counter
// as its "_iLayer" and its parent re-sorts its children, so the last piece
// taken draws on top. Which piece a click takes differs from game to game,
// so the games choose it themselves, mostly with TopByLayer.

#include <cstddef>
#include <cstdint>
#include <span>

#include "scene/model/SceneGeometry.h"

namespace Orvo {

class SceneObject;

// A piece's position: its combined transform's, in its parent's space.
ScenePoint PiecePosition(const SceneObject& piece);
// The screen point in the game's own space (through its world matrix).
ScenePoint PointInGame(const SceneObject& game, int32_t x, int32_t y);
// The screen point lies inside the piece's world quad.
bool WorldQuadHolds(const SceneObject& piece, int32_t x, int32_t y);
// Both coordinates of a and b differ by at most the tolerance.
bool WithinBox(const ScenePoint& a, const ScenePoint& b, float tolerance);

// Of the pieces the test accepts, the one with the greatest "_iLayer", the
// earlier one on equal layers; -1 when it accepts none. Null pieces never
// count.
template <typename Accepts>
int32_t TopByLayer(std::span<SceneObject* const> pieces, Accepts accepts);
int32_t LayerOf(const SceneObject& piece);

// The layer counter: each call hands out the next layer to the piece and
// re-sorts the parent it draws in (when there is one).
class LayerCounter {
 public:
  void Reset(int32_t value) { mLast = value; }
  int32_t Last() const { return mLast; }
  void Raise(SceneObject& piece, SceneObject* layered);

 private:
  int32_t mLast = 0;
};

// The carried piece: its index in the game's table, -1 for none, and the
// offset from the pointer at which it follows.
class CarriedPiece {
 public:
  // Takes the piece; with keepGrab it keeps its offset from the pointer
  // (game space), else its position follows the pointer itself.
  void Take(int32_t index, const SceneObject& piece, const ScenePoint& pointer, bool keepGrab);
  // Where the carried piece goes for the pointer (game space).
  ScenePoint Follow(const ScenePoint& pointer) const;
  // Lets go; the index that was carried.
  int32_t Drop();
  int32_t Index() const { return mIndex; }
  bool IsCarrying() const { return mIndex >= 0; }

 private:
  int32_t mIndex = -1;
  ScenePoint mGrab;  // piece position minus pointer
};

// ---- Template definitions ----

template <typename Accepts>
int32_t TopByLayer(std::span<SceneObject* const> pieces, Accepts accepts) {
  int32_t best = -1;
  int32_t bestLayer = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i] == nullptr || !accepts(static_cast<int32_t>(i))) continue;
    const int32_t layer = LayerOf(*pieces[i]);
    if (best < 0 || layer > bestLayer) {
      best = static_cast<int32_t>(i);
      bestLayer = layer;
    }
  }
  return best;
}

}  // namespace Orvo
