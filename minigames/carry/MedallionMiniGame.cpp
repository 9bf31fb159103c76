// The medallions: carrying one by two clicks, putting it on the first place
// it overlaps or anywhere inside the game area, the saved position and place
// of each medallion, the win test and the solved panel.

#include "minigames/carry/MedallionMiniGame.h"

#include <algorithm>
#include <string>

#include "core/util/Format.h"
#include "minigames/common/PieceLooks.h"
#include "scene/model/SceneObject.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/minigame/GameSavedValues.h"

namespace Orvo {

namespace {

// Two world quads overlap when their spans from the first corner to the
// second (x) and from the first to the fourth (y) overlap; touching counts.
bool MedallionSpansOverlap(const SceneQuad& a, const SceneQuad& b) {
  const auto span = [](float p, float q) { return std::pair(std::min(p, q), std::max(p, q)); };
  const auto [ax0, ax1] = span(a.mCorners[0].mX, a.mCorners[1].mX);
  const auto [ay0, ay1] = span(a.mCorners[0].mY, a.mCorners[3].mY);
  const auto [bx0, bx1] = span(b.mCorners[0].mX, b.mCorners[1].mX);
  const auto [by0, by1] = span(b.mCorners[0].mY, b.mCorners[3].mY);
  return ax0 <= bx1 && bx0 <= ax1 && ay0 <= by1 && by0 <= ay1;
}

}  // namespace

MedallionMiniGame::MedallionMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  mPlaceFree.fill(true);
  mLayers.Reset(1);
}

void MedallionMiniGame::InitGame() {
  mReady = true;
  for (int32_t i = 0; i < kCount; ++i) {
    mMedallions[i] = FindObject(FormatString("m%i", i + 1));
    mPlaces[i] = FindObject(FormatString("p%i", i + 1));
    mReady = mReady && mMedallions[i] != nullptr && mPlaces[i] != nullptr;
  }
  mLayered = FindObject("medallions");
  mCarry.Drop();
  if (!mReady) DebugLog("MedallionMiniGame %s: a medallion \"m1\"..\"m7\" or place \"p1\"..\"p7\" is missing", mId);
}

int32_t MedallionMiniGame::PlaceOf(const SceneObject& medallion) const {
  int32_t place = -1;
  if (!ReadSavedInt(medallion, "ceil", -1, kCount - 1, &place)) return -1;
  return place;
}

void MedallionMiniGame::ReturnToSaved(SceneObject& medallion) {
  float x = 0.0f;
  float y = 0.0f;
  if (ReadSavedFloat(medallion, "x", &x) && ReadSavedFloat(medallion, "y", &y)) medallion.PlaceAt(ScenePoint(x, y));
  const int32_t place = PlaceOf(medallion);
  if (place < 0) return;
  mPlaceFree[place] = false;
  medallion.PlaceAt(PiecePosition(*mPlaces[place]));
}

void MedallionMiniGame::RestoreGame() {
  if (!mReady) return;
  std::array<bool, kCount> held{};
  int32_t highest = 1;
  for (SceneObject* medallion : mMedallions) {
    float x = 0.0f;
    float y = 0.0f;
    if (!ReadSavedFloat(*medallion, "x", &x) || !ReadSavedFloat(*medallion, "y", &y)) {
      const ScenePoint at = PiecePosition(*medallion);
      medallion->SetProperty("x", FormatString("%f", at.mX));
      medallion->SetProperty("y", FormatString("%f", at.mY));
    }
    // A place out of range, or one an earlier medallion holds, leaves the
    // medallion free where it was put down.
    const int32_t place = PlaceOf(*medallion);
    if (place >= 0 && held[place]) {
      DebugLog("MedallionMiniGame %s: %s and an earlier medallion both on place %i; it lies free", mId, medallion->mId,
               place);
      medallion->SetProperty("ceil", "-1");
    } else if (place >= 0) {
      held[place] = true;
    } else if (GetProperty(*medallion, "ceil") != "-1") {
      // Absent (never put down) or no place: stated as none.
      medallion->SetProperty("ceil", "-1");
    }
    highest = std::max(highest, LayerOf(*medallion));
    ReturnToSaved(*medallion);
  }
  // Pieces put down before the load stay below the next one.
  mLayers.Reset(highest);
  if (mLayered != nullptr) mLayered->SortChildrenByLayer();
}

void MedallionMiniGame::LoadState() {
  if (!mReady) return;
  for (SceneObject* medallion : mMedallions) ReturnToSaved(*medallion);
}

void MedallionMiniGame::SaveState() {
  if (!mReady || !mCarry.IsCarrying()) return;
  ReturnToSaved(*mMedallions[mCarry.Drop()]);
}

void MedallionMiniGame::DrawTree(Graphics& g) {
  SceneBaseGame::DrawTree(g);
  if (mCarry.IsCarrying()) mMedallions[mCarry.Index()]->DrawTree(g);
}

bool MedallionMiniGame::Takeable(int32_t i) const { return mMedallions[i]->GetIntProperty("canTake", 1) != 0; }

int32_t MedallionMiniGame::TopAt(int32_t x, int32_t y, bool takeableOnly) const {
  return TopByLayer(mMedallions,
                    [&](int32_t i) { return (!takeableOnly || Takeable(i)) && WorldQuadHolds(*mMedallions[i], x, y); });
}

void MedallionMiniGame::MouseMove(int32_t x, int32_t y) {
  if (!mReady || GetStatus() != kMiniGameActive) return;
  if (mCarry.IsCarrying()) {
    mMedallions[mCarry.Index()]->PlaceAt(mCarry.Follow(PointInGame(*this, x, y)));
    return;
  }
  const int32_t top = TopAt(x, y, false);
  for (int32_t i = 0; i < kCount; ++i) SetHighlight(mMedallions[i], i == top && Takeable(i), true);
}

bool MedallionMiniGame::InsideArea(const SceneObject& medallion) const {
  const SceneQuad quad = medallion.GetWorldQuad();
  for (const FloatPoint& corner : quad.mCorners)
    if (!GetGameArea().Contains(WorldToLocal(ScenePoint(corner)))) return false;
  return true;
}

void MedallionMiniGame::PutDown() {
  const int32_t i = mCarry.Index();
  SceneObject& medallion = *mMedallions[i];
  const SceneQuad quad = medallion.GetWorldQuad();
  int32_t place = -1;
  for (int32_t k = 0; k < kCount; ++k) {
    if (!MedallionSpansOverlap(mPlaces[k]->GetWorldQuad(), quad)) continue;
    if (!mPlaceFree[k]) return;  // refused: still held
    place = k;
    medallion.PlaceAt(PiecePosition(*mPlaces[k]));
    break;
  }
  mLayers.Raise(medallion, mLayered);
  mCarry.Drop();
  if (place < 0 && !InsideArea(medallion)) {
    // Not put down after all: back where it was, on the place it held.
    ReturnToSaved(medallion);
  } else {
    if (place >= 0) mPlaceFree[place] = false;
    medallion.SetIntProperty("ceil", place);
  }
  for (SceneObject* m : mMedallions) {
    if (InsideArea(*m)) {
      const ScenePoint at = PiecePosition(*m);
      m->SetProperty("x", FormatString("%f", at.mX));
      m->SetProperty("y", FormatString("%f", at.mY));
    } else {
      ReturnToSaved(*m);
    }
  }
}

bool MedallionMiniGame::MouseUp(int32_t x, int32_t y, int32_t /*clickCount*/) {
  if (!mReady || GetStatus() != kMiniGameActive) return false;
  if (mCarry.IsCarrying()) {
    PutDown();
  } else {
    const int32_t i = TopAt(x, y, true);
    if (i >= 0) {
      SceneObject& medallion = *mMedallions[i];
      mCarry.Take(i, medallion, PointInGame(*this, x, y), false);
      SetHighlight(&medallion, false);
      // Its properties keep where it was put down until it is put down
      // again: whatever stores them meanwhile brings it back there.
      const int32_t place = PlaceOf(medallion);
      if (place >= 0) mPlaceFree[place] = true;
    }
  }
  MouseMove(x, y);
  return false;
}

bool MedallionMiniGame::IsWon() {
  // The medallion in the hand still counts where it was put down.
  if (!mReady || mCarry.IsCarrying()) return false;
  for (int32_t i = 0; i < kCount; ++i)
    if (PlaceOf(*mMedallions[i]) != i) return false;
  for (SceneObject* medallion : mMedallions) SetHighlight(medallion, false);
  return true;
}

void MedallionMiniGame::OnWin() {
  if (!mReady) return;
  // The solved panel is also what a later visit restores.
  for (int32_t i = 0; i < kCount; ++i) {
    const ScenePoint place = PiecePosition(*mPlaces[i]);
    mMedallions[i]->PlaceAt(place);
    mMedallions[i]->SetIntProperty("ceil", i);
    mMedallions[i]->SetProperty("x", FormatString("%f", place.mX));
    mMedallions[i]->SetProperty("y", FormatString("%f", place.mY));
    if (SceneObject* effect = FindObject(mMedallions[i]->mId + "_effect")) effect->SetVisible(true);
  }
}

}  // namespace Orvo
