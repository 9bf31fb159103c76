// Hit tests, the topmost piece, and carrying pieces by drag or by two clicks.

#include "sceneobjects/minigame/GamePieces.h"

#include <algorithm>

#include "scene/model/SceneObject.h"

namespace Orvo {

namespace {

// Converts integer screen points into an object's space or its parent's, and builds the hit test,
// the choice of the top piece and the carrying on that. A pick-up runs from TopPieceAt through
// RaiseToTop to PieceDrag::Press, which stores the grab offset that each Move subtracts.
// PieceCarry holds no state beyond its PieceDrag, so both ways of carrying move a piece alike. The
// held piece is a plain pointer that Release clears, so it must outlive the carry.
ScenePoint ScreenPoint(int32_t x, int32_t y) { return ScenePoint(static_cast<float>(x), static_cast<float>(y)); }

}  // namespace

ScenePoint ScreenToLocal(const SceneObject& object, int32_t x, int32_t y) {
  return object.WorldToLocal(ScreenPoint(x, y));
}

ScenePoint ScreenToParent(const SceneObject& object, int32_t x, int32_t y) {
  return object.mParent != nullptr ? object.mParent->WorldToLocal(ScreenPoint(x, y)) : ScreenPoint(x, y);
}

bool PieceContains(const SceneObject& piece, int32_t x, int32_t y) {
  return piece.GetLocalQuad().Contains(ScreenToLocal(piece, x, y));
}

SceneObject* TopPieceAt(SceneObject& container, int32_t x, int32_t y) {
  SceneObject* top = nullptr;
  int32_t topLayer = 0;
  for (SceneObject* child = container.FirstChild(); child != nullptr; child = child->NextSibling()) {
    if (!child->IsEffectivelyVisible() || !PieceContains(*child, x, y)) continue;
    const int32_t layer = child->GetIntProperty("_iLayer");
    // The null test lets the first hit through even when its layer is negative.
    if (top == nullptr || layer >= topLayer) {
      top = child;
      topLayer = layer;
    }
  }
  return top;
}

void RaiseToTop(SceneObject& piece) {
  SceneObject* parent = piece.mParent;
  if (parent == nullptr) return;
  // Starting at 0 gives the piece at least layer 1, even among negative siblings; siblings at 3
  // and 7 give 8.
  int32_t highest = 0;
  for (SceneObject* child = parent->FirstChild(); child != nullptr; child = child->NextSibling()) {
    if (child != &piece) highest = std::max(highest, child->GetIntProperty("_iLayer"));
  }
  piece.SetIntProperty("_iLayer", highest + 1);
  parent->SortChildrenByLayer();
}

bool PieceDrag::Press(SceneObject* piece, int32_t x, int32_t y) {
  // A failed press leaves a piece that is already held in place.
  if (piece == nullptr || !PieceContains(*piece, x, y)) return false;
  mPiece = piece;
  const ScenePoint pointer = ScreenToParent(*piece, x, y);
  const ScenePoint at = piece->mCombinedTransform.mPosition;
  // Pointer at 120 and piece at 100 store 20; a later pointer at 150 then places the piece at 130,
  // without a jump.
  mGrab = ScenePoint(pointer.mX - at.mX, pointer.mY - at.mY);
  return true;
}

bool PieceDrag::Move(int32_t x, int32_t y) {
  if (mPiece == nullptr) return false;
  const ScenePoint pointer = ScreenToParent(*mPiece, x, y);
  mPiece->PlaceAt(ScenePoint(pointer.mX - mGrab.mX, pointer.mY - mGrab.mY));
  return true;
}

SceneObject* PieceDrag::Release() {
  SceneObject* piece = mPiece;
  mPiece = nullptr;
  return piece;
}

SceneObject* PieceCarry::PickUp(SceneObject& container, int32_t x, int32_t y) {
  if (IsCarrying()) return nullptr;
  SceneObject* piece = TopPieceAt(container, x, y);
  if (piece == nullptr) return nullptr;
  RaiseToTop(*piece);
  // Press repeats the hit test that TopPieceAt has just passed, so its result is not looked at.
  mDrag.Press(piece, x, y);
  return piece;
}

bool PieceCarry::Move(int32_t x, int32_t y) { return mDrag.Move(x, y); }

SceneObject* PieceCarry::PutDown() { return mDrag.Release(); }

}  // namespace Orvo
