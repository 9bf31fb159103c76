#pragma once

// What many mini-games do with their pieces: hit tests of a screen point in a
// piece's own space, the topmost piece under the pointer by "_iLayer", and
// the two ways of carrying a piece: dragging (press, move, release) and two
// clicks (the first picks up, the second puts down). Positions follow the
// games' rule: a piece is moved by placing its combined position in its
// parent's space (SceneObject::PlaceAt), keeping where it was grabbed.

#include <cstdint>

#include "scene/model/SceneGeometry.h"

namespace Orvo {

class SceneObject;

// A screen point in the object's own space (through its world matrix).
ScenePoint ScreenToLocal(const SceneObject& object, int32_t x, int32_t y);
// A screen point in the space the object is placed in (its parent's).
ScenePoint ScreenToParent(const SceneObject& object, int32_t x, int32_t y);
// The screen point lies on the object's local quad.
bool PieceContains(const SceneObject& piece, int32_t x, int32_t y);
// Of the container's effectively visible children under the point, the one
// with the highest "_iLayer" (a later child wins a tie: it draws on top);
// null when none.
SceneObject* TopPieceAt(SceneObject& container, int32_t x, int32_t y);
// Gives the piece an "_iLayer" above every other child of its parent and
// re-sorts the parent's children by layer, so it draws on top.
void RaiseToTop(SceneObject& piece);

// Press, move, release: the piece follows the pointer while the button is
// down, keeping the offset at which it was grabbed.
class PieceDrag {
 public:
  // Grabs the piece when the point lies on it; true then.
  bool Press(SceneObject* piece, int32_t x, int32_t y);
  // Moves the grabbed piece; false when none is grabbed.
  bool Move(int32_t x, int32_t y);
  // Lets go: the piece that was dragged, null when none.
  SceneObject* Release();
  SceneObject* GetPiece() const { return mPiece; }
  bool IsDragging() const { return mPiece != nullptr; }

 private:
  SceneObject* mPiece = nullptr;
  ScenePoint mGrab;  // pointer minus the piece's position, parent space
};

// Two clicks: the first takes the topmost piece under the pointer (raised
// above the others by "_iLayer"), which then follows the pointer; the
// second puts it down where it is.
class PieceCarry {
 public:
  // With nothing carried: takes the top piece of the container under the
  // point and returns it (null when none).
  SceneObject* PickUp(SceneObject& container, int32_t x, int32_t y);
  // Moves the carried piece; false when none is carried.
  bool Move(int32_t x, int32_t y);
  // Puts the carried piece down and returns it; null when none.
  SceneObject* PutDown();
  SceneObject* GetPiece() const { return mDrag.GetPiece(); }
  bool IsCarrying() const { return mDrag.IsDragging(); }

 private:
  PieceDrag mDrag;
};

}  // namespace Orvo
