// The animals: the deal, the sliders dragged and snapped, the confirmations
// of a solved board, and the rows saved and restored.

#include "minigames/reels/AnimalsMiniGame.h"

#include <cmath>
#include <string>

#include "core/util/Format.h"
#include "minigames/common/PieceLooks.h"
#include "scene/model/SceneRandom.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/minigame/GamePieces.h"

namespace Orvo {

namespace {

constexpr const char* kSaveProperty = "save";
// A slider this close to an end stop leaves its animal where it is.
constexpr float kEndTolerance = 0.01f;

bool SamePoint(const ScenePoint& a, const ScenePoint& b) { return a.mX == b.mX && a.mY == b.mY; }

void Place(SceneObject* object, const ScenePoint& point) {
  if (object != nullptr) object->PlaceAt(point);
}

}  // namespace

AnimalsMiniGame::AnimalsMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  // The slider sound timer counts before the status machine.
  mStepBeforeBase = true;
  DebugLog("AnimalsMiniGame");
}

void AnimalsMiniGame::InitGame() {
  mDragged = -1;
  mSave = FindObject("animals_save");
  bool complete = mSave != nullptr;
  for (int32_t c = 0; c < kColumns; ++c) {
    mAnimals[c] = FindObject(FormatString("a%i", c + 1));
    mSliders[c] = FindObject(FormatString("slider%i", c + 1));
    mOks[c] = FindObject(FormatString("ok%i", c + 1));
    complete = complete && mAnimals[c] != nullptr && mSliders[c] != nullptr && mOks[c] != nullptr;
    // The slider's left edge on its position, the ok sprite a third of its
    // width to the left of it; once per object, though the scene host may
    // be reset again.
    if (mPivotsShifted) continue;
    if (mSliders[c] != nullptr) {
      const SceneQuad quad = mSliders[c]->GetLocalQuad();
      mSliders[c]->mBaseTransform.mCenter.mX -= (quad.mCorners[1].mX - quad.mCorners[0].mX) * 0.5f;
      mSliders[c]->UpdateTransformTree();
    }
    if (mOks[c] != nullptr) {
      const SceneQuad quad = mOks[c]->GetLocalQuad();
      mOks[c]->mBaseTransform.mCenter.mX += (quad.mCorners[1].mX - quad.mCorners[0].mX) / 3.0f;
      mOks[c]->UpdateTransformTree();
    }
  }
  mPivotsShifted = true;
  for (int32_t r = 0; r < kRows; ++r) {
    for (int32_t c = 0; c < kColumns; ++c) {
      const SceneObject* animalPoint = FindObject(FormatString("p%i%i", r, c));
      const SceneObject* sliderPoint = FindObject(FormatString("s%i%i", c, r));
      complete = complete && animalPoint != nullptr && sliderPoint != nullptr;
      if (animalPoint != nullptr) AnimalPoint(r, c) = animalPoint->mCombinedTransform.mPosition;
      if (sliderPoint != nullptr) SliderPoint(c, r) = sliderPoint->mCombinedTransform.mPosition;
    }
  }
  mReady = complete;
  if (!mReady) DebugLog("AnimalsMiniGame %s: an animal, slider, ok sprite, placeholder or \"animals_save\" is missing", mId);
}

void AnimalsMiniGame::PutOnRow(int32_t column, int32_t row) {
  Place(mAnimals[column], AnimalPoint(row, column));
  Place(mSliders[column], SliderPoint(column, row));
  Place(mOks[column], SliderPoint(column, row));
}

void AnimalsMiniGame::RestoreGame() {
  mDragged = -1;
  mConfirmDelay = 0;
  mConfirmed = 0;
  if (!mReady) return;
  for (int32_t c = 0; c < kColumns; ++c) {
    int32_t row = 0;
    do {
      row = RandomBelow(gGameRandomSeed, kRows);
    } while (row == kTargetRows[c]);
    if (c == 0) row = 1;
    PutOnRow(c, row);
    mOks[c]->SetVisible(false);
  }
  // The deal draws all the same, so the generator runs on as before; a
  // board won before the visit shows solved.
  if (GetStatus() == kMiniGameWon || GetStatus() == kMiniGameFinished) ShowSolved();
}

void AnimalsMiniGame::LoadState() {
  if (!mReady) return;
  const std::string saved = GetProperty(*mSave, kSaveProperty);
  if (saved.empty()) return;
  for (int32_t c = 0; c < kColumns; ++c) {
    const char row = c < static_cast<int32_t>(saved.size()) ? saved[c] : '\0';
    if (row >= '0' && row < '0' + kRows) {
      PutOnRow(c, row - '0');
    } else {
      DebugLog("AnimalsMiniGame %s: saved rows \"%s\" give column %i no row 0..2; it stays as dealt", mId, saved, c);
    }
  }
  if (GetStatus() == kMiniGameWon || GetStatus() == kMiniGameFinished) ShowSolved();
}

int32_t AnimalsMiniGame::RowOf(int32_t column) const {
  if (!mReady) return -1;
  const ScenePoint& at = mAnimals[column]->mCombinedTransform.mPosition;
  for (int32_t r = 0; r < kRows; ++r)
    if (SamePoint(at, AnimalPoint(r, column))) return r;
  return -1;
}

int32_t AnimalsMiniGame::NearestStop(int32_t column) const {
  const float x = mSliders[column]->mCombinedTransform.mPosition.mX;
  int32_t stop = 0;
  if (std::fabs(SliderPoint(column, 1).mX - x) < std::fabs(SliderPoint(column, 0).mX - x)) stop = 1;
  if (std::fabs(SliderPoint(column, 2).mX - x) < std::fabs(SliderPoint(column, stop).mX - x)) stop = 2;
  return stop;
}

void AnimalsMiniGame::SaveState() {
  if (!mReady) return;
  std::string rows;
  for (int32_t c = 0; c < kColumns; ++c) {
    const int32_t row = RowOf(c);
    // Between rows: the row the release would snap it to.
    rows += static_cast<char>('0' + (row >= 0 ? row : NearestStop(c)));
  }
  mSave->SetProperty(kSaveProperty, rows);
}

bool AnimalsMiniGame::PressGame(int32_t x, int32_t y, int32_t /*clickCount*/) {
  if (!mReady || GetStatus() != kMiniGameActive) return false;
  for (int32_t c = 0; c < kColumns; ++c) {
    SceneObject* slider = mSliders[c];
    if (!slider->IsEffectivelyVisible()) continue;
    const ScenePoint origin = slider->GetWorldOrigin();
    const SceneQuad quad = slider->GetLocalQuad();
    const float reach = quad.mCorners[3].mY - quad.mCorners[0].mY;
    if (std::fabs(origin.mX - static_cast<float>(x)) + std::fabs(origin.mY - static_cast<float>(y)) > reach) continue;
    // The search goes on: the last slider in reach wins.
    mDragged = c;
    SetHighlight(slider, false);
  }
  return false;
}

void AnimalsMiniGame::MouseMove(int32_t x, int32_t y) {
  if (!mReady || GetStatus() != kMiniGameActive) return;
  if (mDragged >= 0) {
    Drag(x);
    return;
  }
  for (SceneObject* slider : mSliders) SetHighlight(slider, PieceContains(*slider, x, y));
}

void AnimalsMiniGame::Drag(int32_t x) {
  const int32_t c = mDragged;
  SceneObject& slider = *mSliders[c];
  const float left = mWorldMatrix.TransformPoint(SliderPoint(c, 0)).mX;
  const float right = mWorldMatrix.TransformPoint(SliderPoint(c, 2)).mX;
  float wanted = static_cast<float>(x);
  if (wanted < left) wanted = left;
  if (wanted > right) wanted = right;
  const ScenePoint local = WorldToLocal(ScenePoint(wanted, slider.GetWorldOrigin().mY));
  slider.PlaceAt(local);
  const float sx = slider.mCombinedTransform.mPosition.mX;
  const float s0 = SliderPoint(c, 0).mX;
  const float s2 = SliderPoint(c, 2).mX;
  if (std::fabs(sx - s0) <= kEndTolerance || std::fabs(sx - s2) <= kEndTolerance) return;
  // Kept in this order, each product rounded on its own, so that positions
  // compare equal the same way on every machine.
  const float y0 = AnimalPoint(0, c).mY;
  const float y2 = AnimalPoint(2, c).mY;
  const float upper = (s2 - sx) * y0;
  const float lower = (sx - s0) * y2;
  const float y = (upper + lower) / (s2 - s0);
  SceneObject& animal = *mAnimals[c];
  animal.PlaceAt(ScenePoint(animal.mCombinedTransform.mPosition.mX, y));
  mSliderSound.Use();
}

bool AnimalsMiniGame::MouseUp(int32_t /*x*/, int32_t /*y*/, int32_t /*clickCount*/) {
  if (mDragged < 0) return false;
  const int32_t c = mDragged;
  const int32_t stop = NearestStop(c);
  Place(mSliders[c], SliderPoint(c, stop));
  Place(mOks[c], SliderPoint(c, stop));
  Place(mAnimals[c], AnimalPoint(stop, c));
  PlayGameSound("LOC_4_SNAP");
  mDragged = -1;
  // The rows are written as each slider snaps: the saved state always holds
  // the last release.
  SaveState();
  return false;
}

void AnimalsMiniGame::StepGame(float /*dt*/) { mSliderSound.Tick(); }

bool AnimalsMiniGame::IsWon() {
  if (!mReady || mDragged >= 0) return false;
  if (mConfirmDelay > 0) {
    --mConfirmDelay;
    return false;
  }
  for (int32_t r = 0; r < kRows; ++r) {
    bool anyOnRow = false;
    for (int32_t c = 0; c < kColumns; ++c) {
      if (!SamePoint(mAnimals[c]->mCombinedTransform.mPosition, AnimalPoint(r, c))) continue;
      anyOnRow = true;
      if (kTargetRows[c] != r) return false;
    }
    if (!anyOnRow) return false;
  }
  const int32_t n = mConfirmed;
  if (n >= kColumns) return true;
  mSliders[n]->SetVisible(false);
  mOks[n]->SetVisible(true);
  SetHighlight(mAnimals[n], true);
  ++mConfirmed;
  mConfirmDelay = kConfirmDelay;
  return n == kColumns - 1;
}

void AnimalsMiniGame::OnWin() {
  if (!mReady) return;
  ShowSolved();
  // The solved rows are the state from now on, not those of the last
  // release.
  SaveState();
}

void AnimalsMiniGame::ShowSolved() {
  mDragged = -1;
  for (int32_t c = 0; c < kColumns; ++c) {
    // The ok sprite stands on its slider's stop: after a skip it goes to the
    // target row with its animal.
    PutOnRow(c, kTargetRows[c]);
    mSliders[c]->SetVisible(false);
    mOks[c]->SetVisible(true);
  }
}

}  // namespace Orvo
