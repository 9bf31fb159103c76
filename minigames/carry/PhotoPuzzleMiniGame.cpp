// The photo puzzle: the table shown on the first active tick, hovering and
// carrying a photo, putting it on a position or back on the table, drawing
// the carried photo over everything, and the restore of a playable table.

#include "minigames/carry/PhotoPuzzleMiniGame.h"

#include "core/util/Format.h"
#include "minigames/carry/CarryPieces.h"
#include "minigames/common/GameSounds.h"
#include "minigames/common/PieceLooks.h"
#include "render/graphics/Graphics.h"
#include "scene/effects/SceneEffect.h"
#include "scene/model/SceneObject.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/drawables/ObjectDrawState.h"
#include "sceneobjects/game/SceneGameObject.h"
#include "sceneobjects/minigame/GameSavedValues.h"
#include "sceneobjects/minigame/GamePieces.h"
#include "sceneobjects/particles/SceneParticleSystem.h"

namespace Orvo {

namespace {

// InitGame keeps null for an object that is not found or has another class, so the callers can
// pass their entries on unchecked.
void ShowPhotoPart(SceneObject* object, bool shown) {
  if (object != nullptr) object->SetVisible(shown);
}

bool PhotoPartHit(const SceneObject* object, int32_t x, int32_t y) {
  return object != nullptr && PieceContains(*object, x, y);
}

}  // namespace

PhotoPuzzleMiniGame::PhotoPuzzleMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  DebugLog("PhotoPuzzleMiniGame");
}

// One index ties the three lists together: elem_3, pos_3 and photo_3 all land at index 2, and a
// photo is right when it lies on the position of its own index. Entries may be null, so later code
// tests them before use.
void PhotoPuzzleMiniGame::InitGame() {
  int32_t count = 0;
  if (SceneObject* table = FindObject("elements_on_table")) count = table->GetIntProperty("count", 0);
  if (count < 0) count = 0;
  if (count > kMaxPhotos) {
    DebugLog("PhotoPuzzleMiniGame %s: count %i cut to %i", mId, count, kMaxPhotos);
    count = kMaxPhotos;
  }
  mElements.assign(count, nullptr);
  mPositions.assign(count, PositionRecord());
  mPhotos.assign(count, PhotoRecord());
  mPhotosLeft = count;
  for (int32_t i = 0; i < count; ++i) {
    mElements[i] = dynamic_cast<SceneGameObject*>(FindObject(FormatString("elem_%i", i + 1)));
    mPositions[i].object = dynamic_cast<SceneGameObject*>(FindObject(FormatString("pos_%i", i + 1)));
    mPhotos[i].object = dynamic_cast<SceneGameObject*>(FindObject(FormatString("photo_%i", i + 1)));
  }
  auto* system = dynamic_cast<SceneParticleSystem*>(FindObject("photoParticleSystem"));
  mParticles = system != nullptr ? system->GetOwnParticleSystem() : nullptr;
  mHoveredPosition = mHoveredElement = mHoveredPhoto = -1;
  mHeld = -1;
  mStarted = false;
}

// Runs its work once per game. RestoreStarted depends on mStarted being set already, or this would
// show the table element of a photo that lies on a position.
void PhotoPuzzleMiniGame::StepGame(float /*dt*/) {
  if (mStarted || GetStatus() != kMiniGameActive) return;
  mStarted = true;
  SetProperty("isGameStarted", "1");
  for (SceneGameObject* element : mElements) ShowPhotoPart(element, true);
}

// mPhotosLeft counts the photos not yet fixed on their own position, so a table full of wrongly
// placed photos is not won.
bool PhotoPuzzleMiniGame::IsWon() { return GetStatus() == kMiniGameActive && mPhotosLeft == 0; }

void PhotoPuzzleMiniGame::ClearHover() {
  if (mHoveredPosition >= 0) SetHighlight(mPositions[mHoveredPosition].object, false);
  if (mHoveredElement >= 0) SetHighlight(mElements[mHoveredElement], false);
  if (mHoveredPhoto >= 0) SetHighlight(mPhotos[mHoveredPhoto].object, false);
  mHoveredPosition = mHoveredElement = mHoveredPhoto = -1;
}

// The hover found here decides what the next press does, since PressGame ignores its own
// coordinates. The first hit ends the search, so the lowest index wins, and at one index the table
// element comes before the photo. With a photo in the hand only positions in state 0 can be hit.
void PhotoPuzzleMiniGame::MouseMove(int32_t x, int32_t y) {
  if (GetStatus() != kMiniGameActive) return;
  ClearHover();
  for (int32_t i = 0; i < GetCount(); ++i) {
    if (mHeld < 0) {
      SceneGameObject* element = mElements[i];
      if (element != nullptr && element->IsEffectivelyVisible() && PhotoPartHit(element, x, y)) {
        mHoveredElement = i;
        SetHighlight(element, true);
        break;
      }
      // State 1 is a photo on a wrong position, which may be taken again; one in state 2 is fixed
      // and never hovers.
      if (mPhotos[i].state == 1 && PhotoPartHit(mPhotos[i].object, x, y)) {
        mHoveredPhoto = i;
        SetHighlight(mPhotos[i].object, true);
        break;
      }
    } else if (mPositions[i].state == 0 && PhotoPartHit(mPositions[i].object, x, y)) {
      mHoveredPosition = i;
      SetHighlight(mPositions[i].object, true);
      break;
    }
  }
  // The photo is hidden while carried, but its position must still follow the pointer because
  // DrawTree draws it from there.
  if (mHeld >= 0 && mPhotos[mHeld].object != nullptr) mPhotos[mHeld].object->PlaceAt(PointInGame(*this, x, y));
}

void PhotoPuzzleMiniGame::WritePhoto(int32_t i) {
  SceneObject* photo = mPhotos[i].object;
  if (photo == nullptr) return;
  photo->SetIntProperty("photo_pos_index", mPhotos[i].positionIndex);
  photo->SetIntProperty("photo_state", mPhotos[i].state);
}

void PhotoPuzzleMiniGame::WritePosition(int32_t p) {
  if (mPositions[p].object != nullptr) mPositions[p].object->SetIntProperty("photo_state", mPositions[p].state);
}

// Position p must have an object: only a hit sets mHoveredPosition, and PhotoPartHit fails on
// null. The photo's own properties are left to the caller, which writes them right after.
void PhotoPuzzleMiniGame::PutOnPosition(int32_t h, int32_t p) {
  PositionRecord& position = mPositions[p];
  PhotoRecord& photo = mPhotos[h];
  position.state = 1;
  SetHighlight(position.object, false);
  if (photo.object != nullptr) {
    photo.object->PlaceAt(PiecePosition(*position.object));
    photo.object->SetVisible(true);
  }
  photo.positionIndex = p;
  photo.state = 1;
  // Photo 3 (h = 2) on position 3 (p = 2) fixes both with state 2 and lowers mPhotosLeft. On
  // position 5 (p = 4) both stay in state 1, the count is unchanged and the photo can be lifted
  // again.
  if (h == p) {
    --mPhotosLeft;
    position.state = 2;
    ShowPhotoPart(position.object, false);
    photo.state = 2;
    if (photo.object != nullptr) photo.object->StartEffect(FindSceneEffect("effect_door"), 0.0f, 0.0f, mParticles);
    PlayGameSound("LOC_18_TRUE");
  } else {
    PlayGameSound("LOC_18_FALSE");
  }
  WritePosition(p);
}

// The first press takes what is hovered, the next puts it down: on the hovered free position, or
// back on the table when there is none.
bool PhotoPuzzleMiniGame::PressGame(int32_t /*x*/, int32_t /*y*/, int32_t /*clickCount*/) {
  if (GetStatus() != kMiniGameActive) return false;
  if (mHeld >= 0) {
    const int32_t h = mHeld;
    if (mHoveredPosition >= 0) {
      PutOnPosition(h, mHoveredPosition);
    } else {
      mPhotos[h].state = 0;
      ShowPhotoPart(mElements[h], true);
    }
    WritePhoto(h);
    mHeld = -1;
    mHoveredPosition = -1;
  } else if (mHoveredElement >= 0) {
    const int32_t e = mHoveredElement;
    mHeld = e;
    SetHighlight(mElements[e], true);
    ShowPhotoPart(mElements[e], false);
    // Until the pointer first moves, the carried photo is drawn where its table element lay.
    if (mPhotos[e].object != nullptr && mElements[e] != nullptr)
      mPhotos[e].object->PlaceAt(PiecePosition(*mElements[e]));
  } else if (mHoveredPhoto >= 0) {
    const int32_t f = mHoveredPhoto;
    mHeld = f;
    SetHighlight(mPhotos[f].object, true);
    // Hidden in the scene so that DrawTree alone shows it, above the rest.
    ShowPhotoPart(mPhotos[f].object, false);
    const int32_t p = mPhotos[f].positionIndex;
    if (p >= 0) {
      // The position is free at once and can be hovered as a target again. The photo's own
      // properties are not rewritten until it is put down, so a restore in between lays it back on
      // p.
      mPositions[p].state = 0;
      WritePosition(p);
      mPhotos[f].positionIndex = -1;
    }
  }
  return false;
}

// The carried photo comes after the whole tree, which puts it over everything in the game. Its
// position is in the game's coordinates, so the game's world matrix is applied to it.
void PhotoPuzzleMiniGame::DrawTree(Graphics& g) {
  SceneBaseGame::DrawTree(g);
  if (mHeld < 0 || mPhotos[mHeld].object == nullptr) return;
  const SceneGameObject& photo = *mPhotos[mHeld].object;
  if (photo.mImage == nullptr) return;
  ObjectDrawState state(g, mDrawMode, mEffectiveColor, true);
  Matrix3x3 translation;
  const ScenePoint at = PiecePosition(photo);
  translation.SetTranslation(at.mX, at.mY);
  Matrix3x3 matrix;
  mWorldMatrix.MultiplyBy(&matrix, translation);
  g.DrawImageTransformed(photo.mImage, photo.mQuad, matrix, photo.mSourceRect);
}

// After a win by play every photo is already in state 2 and the first loop changes nothing; after
// a skip it lays the remaining ones, including a photo still in the hand.
void PhotoPuzzleMiniGame::OnWin() {
  for (int32_t i = 0; i < GetCount(); ++i) {
    PhotoRecord& photo = mPhotos[i];
    if (photo.state == 2) continue;
    photo.state = 2;
    ShowPhotoPart(mElements[i], false);
    ShowPhotoPart(mPositions[i].object, false);
    if (photo.object != nullptr) {
      if (mPositions[i].object != nullptr) photo.object->PlaceAt(PiecePosition(*mPositions[i].object));
      photo.object->SetVisible(true);
    }
  }
  mPhotosLeft = 0;
  mHeld = -1;
  // The solved table, for a visit after a skip: every photo fixed on its
  // own position.
  SetProperty("isGameStarted", "1");
  for (int32_t i = 0; i < GetCount(); ++i) {
    mPhotos[i].positionIndex = i;
    mPositions[i].state = 2;
    WritePhoto(i);
    WritePosition(i);
  }
}

// The photos' properties decide the table: the saved position states are not read but worked out
// again from the photos and rewritten, so the two cannot disagree. The positions can be settled
// only after the first loop has judged every photo.
void PhotoPuzzleMiniGame::RestoreStarted() {
  const int32_t count = GetCount();
  std::vector<bool> holds(count, false);
  mPhotosLeft = count;
  for (int32_t i = 0; i < count; ++i) {
    PhotoRecord& photo = mPhotos[i];
    photo.state = 0;
    photo.positionIndex = 0;
    if (photo.object == nullptr) continue;
    int32_t state = 0;
    int32_t index = 0;
    // A state that is no state reads as the table's.
    ReadSavedInt(*photo.object, "photo_state", 0, 2, &state);
    const bool indexRead = ReadSavedIndex(*photo.object, "photo_pos_index", static_cast<size_t>(count), &index);
    // indexRead is tested first, so index is used as a subscript only after a successful read.
    // When photos 1 and 2 both name index 4, photo 1 keeps it and photo 2 goes to the table.
    if (state != 0 && (!indexRead || mPositions[index].object == nullptr || holds[index])) {
      DebugLog("PhotoPuzzleMiniGame %s: photo %i names no free position; it goes back on the table", mId, i + 1);
      state = 0;
    }
    // Fixed only on its own position.
    if (state == 2 && index != i) state = 1;
    // By now a photo 1 saved as fixed on index 3 has dropped to state 1, so it can be moved and
    // still counts in mPhotosLeft.
    photo.state = state;
    photo.positionIndex = state != 0 ? index : 0;
    if (state != 0) holds[index] = true;
    // Only a starting point: the last loop moves the photos that lie on positions, and the others
    // stay hidden.
    photo.object->PlaceAt(ScenePoint());
    if (state == 2) --mPhotosLeft;
    photo.object->SetVisible(state != 0);
    ShowPhotoPart(mElements[i], state == 0);
    WritePhoto(i);
  }
  // The positions follow from the photos on them.
  for (int32_t p = 0; p < count; ++p) mPositions[p].state = 0;
  for (int32_t i = 0; i < count; ++i)
    if (mPhotos[i].state != 0) mPositions[mPhotos[i].positionIndex].state = mPhotos[i].state == 2 ? 2 : 1;
  for (int32_t p = 0; p < count; ++p) {
    // A fixed position is hidden, as PutOnPosition leaves it; a wrongly filled one stays shown.
    ShowPhotoPart(mPositions[p].object, mPositions[p].state != 2);
    WritePosition(p);
  }
  // The position's object exists here, since a photo naming a position without one was set to
  // state 0 above.
  for (int32_t i = 0; i < count; ++i) {
    const PhotoRecord& photo = mPhotos[i];
    if (photo.state != 0 && photo.object != nullptr)
      photo.object->PlaceAt(PiecePosition(*mPositions[photo.positionIndex].object));
  }
}

void PhotoPuzzleMiniGame::RestoreGame() {
  mHeld = -1;
  mHoveredPosition = mHoveredElement = mHoveredPhoto = -1;
  if (GetProperty(*this, "isGameStarted") == "1") {
    mStarted = true;
    RestoreStarted();
    return;
  }
  // A game not yet started shows only its positions; the table elements wait for the first active
  // tick in StepGame.
  for (int32_t i = 0; i < GetCount(); ++i) {
    ShowPhotoPart(mPositions[i].object, true);
    ShowPhotoPart(mElements[i], false);
    ShowPhotoPart(mPhotos[i].object, false);
  }
}

}  // namespace Orvo
