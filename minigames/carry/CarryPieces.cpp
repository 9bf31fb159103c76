// Positions, hit tests, the top piece by layer, the layer counter and the
// carried piece of the carrying games.

#include "minigames/carry/CarryPieces.h"

#include <cmath>

#include "scene/model/SceneObject.h"

namespace Orvo {

// Supplies the geometry and bookkeeping for carrying a piece with the pointer. PiecePosition and
// PointInGame must give points in the same space, since Take stores their difference and Follow
// adds it back; WorldQuadHolds works on the screen point instead.
ScenePoint PiecePosition(const SceneObject& piece) { return piece.mCombinedTransform.mPosition; }

ScenePoint PointInGame(const SceneObject& game, int32_t x, int32_t y) {
  return game.WorldToLocal(ScenePoint(static_cast<float>(x), static_cast<float>(y)));
}

bool WorldQuadHolds(const SceneObject& piece, int32_t x, int32_t y) {
  return piece.GetWorldQuad().Contains(ScenePoint(static_cast<float>(x), static_cast<float>(y)));
}

bool WithinBox(const ScenePoint& a, const ScenePoint& b, float tolerance) {
  return std::fabs(a.mX - b.mX) <= tolerance && std::fabs(a.mY - b.mY) <= tolerance;
}

int32_t LayerOf(const SceneObject& piece) { return piece.GetIntProperty("_iLayer"); }

void LayerCounter::Raise(SceneObject& piece, SceneObject* layered) {
  // Counting up first means that after Reset(0) the first piece gets layer 1.
  ++mLast;
  piece.SetIntProperty("_iLayer", mLast);
  if (layered != nullptr) layered->SortChildrenByLayer();
}

void CarriedPiece::Take(int32_t index, const SceneObject& piece, const ScenePoint& pointer, bool keepGrab) {
  mIndex = index;
  const ScenePoint at = PiecePosition(piece);
  // A piece at (110, 50) grabbed at (100, 40) keeps the offset (10, 10), so a pointer at (200, 40)
  // puts it at (210, 50).
  mGrab = keepGrab ? ScenePoint(at.mX - pointer.mX, at.mY - pointer.mY) : ScenePoint();
}

ScenePoint CarriedPiece::Follow(const ScenePoint& pointer) const {
  return ScenePoint(pointer.mX + mGrab.mX, pointer.mY + mGrab.mY);
}

int32_t CarriedPiece::Drop() {
  const int32_t index = mIndex;
  mIndex = -1;
  return index;
}

}  // namespace Orvo
