// The spider: the deal, the gems selected and exchanged, their glide into
// each other's cells, the win test, and the cells lit in turn at the win.

#include "minigames/boards/SpiderMiniGame.h"

#include <cmath>
#include <span>

#include "core/util/Format.h"
#include "minigames/common/GameSounds.h"
#include "minigames/common/PieceLooks.h"
#include "minigames/common/RandomSources.h"
#include "minigames/common/RunWideValues.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/minigame/GameSavedValues.h"

namespace Orvo {

namespace {

// Plays a board where gems change places in pairs until each lies in the cell of its own number.
// MouseUp settles an exchange at once in the "ceil" values, targets and zones, while StepMotion
// moves the gems over the following ticks; mMoving holds back clicks and the win test meanwhile.
// The entry k ties mGems, mZones, mTargets, mPositions and mSteps together, so these must change
// in step, whereas mCells keeps its fixed order. InitGame has to bind the objects first, because
// the play methods return early while mReady is false.
constexpr const char* kCellProperty = "ceil";
constexpr const char* kDarkCellsProperty = "_sDarkCells";
constexpr const char* kGemSwapSound = "1_START_GEMS_SWAP";
// Closer than this in x and y a gem rests on its target.
constexpr float kRestDistance = 0.01f;
// A gem counts as in a cell within this much in x and y.
constexpr float kInCellDistance = 1.0f;
// A step this short (squared) is no step: the next one is worked out.
constexpr float kShortestStep = 0.01f;
// The part of the remaining way a step covers.
constexpr float kStepPart = 0.05f;

const ScenePoint& WhereIs(const SceneObject& object) { return object.mCombinedTransform.mPosition; }

bool Near(const ScenePoint& a, const ScenePoint& b, float limit) {
  return std::fabs(a.mX - b.mX) <= limit && std::fabs(a.mY - b.mY) <= limit;
}

// The second characters of the two ids: gem s<n> and cell c<n>.
bool SameNumber(const SceneObject& gem, const SceneObject& cell) {
  // The size tests guard the index, so an id shorter than two characters matches nothing.
  return gem.mId.size() >= 2 && cell.mId.size() >= 2 && gem.mId[1] == cell.mId[1];
}

}  // namespace

SpiderMiniGame::SpiderMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  DebugLog("I am working");
}

void SpiderMiniGame::InitGame() {
  mReady = true;
  mSelected = nullptr;
  mMoving = false;
  for (int32_t n = 1; n <= kGemCount; ++n) {
    mGems[n - 1] = FindObject(FormatString("s%i", n));
    mCells[n - 1] = FindObject(FormatString("c%i", n));
    mZones[n - 1] = FindObject(FormatString("zone%i", n));
    mReady = mReady && mGems[n - 1] != nullptr && mCells[n - 1] != nullptr && mZones[n - 1] != nullptr;
  }
  if (!mReady) DebugLog("SpiderMiniGame %s: a gem s1..s7, cell c1..c7 or zone zone1..zone7 is missing; nothing to play", mId);
}

void SpiderMiniGame::TakeCellLook(SceneObject& gem, const SceneObject& cell) {
  // The gem's animated angle is taken off first, so that base and animation together give the
  // cell's angle: a cell at 30 and an animated 10 leave a base of 20. The scale is copied without
  // such a correction.
  gem.mBaseTransform.mAngle = cell.mCombinedTransform.mAngle - gem.mAnimatedTransform.mAngle;
  gem.UpdateTransformTree();
  gem.mBaseTransform.mScale = cell.mCombinedTransform.mScale;
  gem.UpdateTransformTree();
}

void SpiderMiniGame::Straighten(SceneObject& gem) {
  gem.mBaseTransform.mScale = ScenePoint(1.0f, 1.0f);
  gem.mBaseTransform.mAngle = -gem.mAnimatedTransform.mAngle;
  gem.UpdateTransformTree();
}

void SpiderMiniGame::RestoreGame() {
  mSelected = nullptr;
  mMoving = false;
  mSteps.fill(ScenePoint());
  if (!mReady) return;
  std::array<int32_t, kGemCount> left{};
  // This must come before Deal, whose LayOut overwrites every "ceil" with the new entry number.
  const bool wasLeft = ReadLeftCells(&left);
  // left[k] speaks of the gem at entry k before the shuffle, so that order is kept in a copy.
  const std::array<SceneObject*, kGemCount> gems = mGems;
  Deal();
  if (GetStatus() == kMiniGameWon || GetStatus() == kMiniGameFinished) {
    ShowSolved();
    return;
  }
  if (!wasLeft) return;
  // The gems go back where the player left them: the entry of a gem is the
  // cell it is in, as after a deal.
  for (int32_t k = 0; k < kGemCount; ++k) mGems[left[k]] = gems[k];
  LayOut();
  // The digits are 1-based: "25" hides mCells[1] and mCells[4], and every cell not named is shown.
  const std::string dark = GetProperty(*this, kDarkCellsProperty);
  for (int32_t k = 0; k < kGemCount; ++k)
    mCells[k]->SetVisible(dark.find(static_cast<char>('1' + k)) == std::string::npos);
}

bool SpiderMiniGame::ReadLeftCells(std::array<int32_t, kGemCount>* cells) const {
  std::array<bool, kGemCount> taken{};
  for (int32_t k = 0; k < kGemCount; ++k) {
    int32_t cell = -1;
    // Seven different indices below seven must cover every cell, so refusing repeats is enough to
    // prove a full arrangement. On false the output may be partly filled and must not be used.
    if (!ReadSavedIndex(*mGems[k], kCellProperty, kGemCount, &cell) || taken[cell]) return false;
    taken[cell] = true;
    (*cells)[k] = cell;
  }
  return true;
}

void SpiderMiniGame::Deal() {
  CrtShuffle(std::span<SceneObject*>(mGems));
  LayOut();
}

void SpiderMiniGame::LayOut() {
  for (int32_t k = 0; k < kGemCount; ++k) {
    SceneObject& gem = *mGems[k];
    const SceneObject& cell = *mCells[k];
    gem.PlaceAt(WhereIs(cell));
    mTargets[k] = WhereIs(gem);
    mPositions[k] = WhereIs(gem);
    gem.SetProperty(kCellProperty, FormatString("%i", k));
    TakeCellLook(gem, cell);
    mZones[k]->PlaceAt(WhereIs(cell));
  }
}

void SpiderMiniGame::LoadState() {
  SceneBaseGame::LoadState();
  if (!mReady) return;
  for (int32_t k = 0; k < kGemCount; ++k) {
    SceneObject& gem = *mGems[k];
    int32_t cell = k;
    if (!ReadSavedIndex(gem, kCellProperty, kGemCount, &cell)) {
      DebugLog("SpiderMiniGame %s: %s has no \"ceil\" 0..6 (\"%s\"); it goes back to the cell it was dealt into", mId,
               gem.mId, GetProperty(gem, kCellProperty));
      cell = k;
    }
    // Target and position get the same point, so nothing glides after a load. A gem saved on its
    // way lands at its destination, because MouseUp had already written the new "ceil".
    gem.PlaceAt(WhereIs(*mCells[cell]));
    mTargets[k] = WhereIs(gem);
    mPositions[k] = WhereIs(gem);
  }
}

void SpiderMiniGame::SaveState() {
  SceneBaseGame::SaveState();
  // The next update sets it again while a gem still travels.
  mMoving = false;
  if (!mReady) return;
  std::string dark;
  for (int32_t k = 0; k < kGemCount; ++k)
    if (!mCells[k]->mBaseTransform.mVisible) dark += static_cast<char>('1' + k);
  SetProperty(kDarkCellsProperty, dark);
}

int32_t SpiderMiniGame::EntryOf(const SceneObject* gem) const {
  for (int32_t k = 0; k < kGemCount; ++k)
    if (mGems[k] == gem) return k;
  return -1;
}

void SpiderMiniGame::MouseMove(int32_t x, int32_t y) {
  if (!mReady || GetStatus() != kMiniGameActive || mMoving) return;
  const FloatPoint point{static_cast<float>(x), static_cast<float>(y)};
  for (int32_t k = 0; k < kGemCount; ++k) {
    // The selected gem is passed over, or moving the pointer would replace its selection look with
    // the hover look.
    if (mGems[k] == mSelected) continue;
    SetHighlight(mGems[k], mZones[k]->GetWorldQuad().Contains(point));
  }
}

bool SpiderMiniGame::MouseUp(int32_t x, int32_t y, int32_t /*clickCount*/) {
  if (!mReady || GetStatus() != kMiniGameActive || mMoving) return false;
  const FloatPoint point{static_cast<float>(x), static_cast<float>(y)};
  int32_t c = -1;
  for (int32_t k = 0; k < kGemCount && c < 0; ++k)
    if (mZones[k]->GetWorldQuad().Contains(point)) c = k;
  if (c < 0) return false;
  if (mSelected == nullptr) {
    mSelected = mGems[c];
    SetHighlight(mSelected, false);
    SetHighlight(mSelected, true, true);
    return false;
  }
  SetHighlight(mSelected, false);
  // The selected gem is found by pointer. RestoreGame clears the selection whenever it may reorder
  // mGems, so the entry is a valid index here.
  const int32_t j = EntryOf(mSelected);
  Straighten(*mGems[c]);
  Straighten(*mGems[j]);
  // Only the destinations cross over; both gems keep their entries. A second click on the selected
  // gem itself gives c equal to j, and its target is then its own position.
  mTargets[j] = mPositions[c];
  mTargets[c] = mPositions[j];
  int32_t cellOfC = -1;
  int32_t cellOfJ = -1;
  // Both cells are read before either is written, or the second gem would get back the value just
  // stored and both would name one cell. With entry 0 in cell 0 and entry 3 in cell 3, entry 0
  // ends with "3" and entry 3 with "0". An unreadable value is replaced by the entry number.
  const bool readC = ReadSavedIndex(*mGems[c], kCellProperty, kGemCount, &cellOfC);
  const bool readJ = ReadSavedIndex(*mGems[j], kCellProperty, kGemCount, &cellOfJ);
  mGems[c]->SetProperty(kCellProperty, FormatString("%i", readJ ? cellOfJ : j));
  mGems[j]->SetProperty(kCellProperty, FormatString("%i", readC ? cellOfC : c));
  if (readC) mCells[cellOfC]->SetVisible(false);
  if (readJ) mCells[cellOfJ]->SetVisible(false);
  mMoving = true;
  mSelected = nullptr;
  // This has to be a copy: WhereIs returns a reference into the zone, which the next line moves.
  const ScenePoint zoneOfJ = WhereIs(*mZones[j]);
  mZones[j]->PlaceAt(WhereIs(*mZones[c]));
  mZones[c]->PlaceAt(zoneOfJ);
  PlayGameSound(kGemSwapSound);
  return false;
}

// Decides first which gems rest, then moves the others. A step is worked out once and repeated, so
// the speed is even: 100 px to go gives a step of 5, set in one tick and then added in each of the
// next twenty. A gem at rest takes the look of the cell at its target, which brings back the angle
// and scale Straighten removed.
void SpiderMiniGame::StepMotion() {
  mMoving = false;
  std::array<bool, kGemCount> resting{};
  for (int32_t k = 0; k < kGemCount; ++k) {
    resting[k] = Near(mTargets[k], mPositions[k], kRestDistance);
    if (!resting[k]) {
      mMoving = true;
      continue;
    }
    for (const SceneObject* cell : mCells) {
      if (!Near(WhereIs(*cell), mTargets[k], kRestDistance)) continue;
      TakeCellLook(*mGems[k], *cell);
      break;
    }
  }
  if (!mMoving) {
    // A step left over from this journey would still be long enough to be used, and would start
    // the next one in the old direction.
    mSteps.fill(ScenePoint());
    return;
  }
  for (int32_t k = 0; k < kGemCount; ++k) {
    if (resting[k]) continue;
    ScenePoint& step = mSteps[k];
    if (step.mX * step.mX + step.mY * step.mY > kShortestStep) {
      mPositions[k].mX += step.mX;
      mPositions[k].mY += step.mY;
    } else {
      step = ScenePoint(kStepPart * (mTargets[k].mX - mPositions[k].mX), kStepPart * (mTargets[k].mY - mPositions[k].mY));
    }
    mGems[k]->PlaceAt(mPositions[k]);
  }
}

void SpiderMiniGame::StepWinDisplay(float dt) {
  MiniGameRunValues& run = gMiniGameRunValues;
  // Counting from tick 0 and cell 0, tick 0 lights the first cell, tick 20 lights the second and
  // darkens the first, tick 120 lights the seventh and tick 140 darkens it. The counters live
  // outside the object, so a new board does not restart the display.
  if (run.spiderWinTicks % kWinLightTicks == 0) {
    if (run.spiderNextCell < kGemCount) {
      mCells[run.spiderNextCell]->SetVisible(true);
      if (run.spiderLastCell >= 0) mCells[run.spiderLastCell]->SetVisible(false);
      run.spiderLastCell = run.spiderNextCell;
      ++run.spiderNextCell;
    } else if (run.spiderLastCell >= 0) {
      mCells[run.spiderLastCell]->SetVisible(false);
    }
  }
  ++run.spiderWinTicks;
  // The nested Update comes back into StepGame, which returns at once on this flag instead of
  // starting yet another update.
  mInSecondUpdate = true;
  Update(dt);
  mInSecondUpdate = false;
}

void SpiderMiniGame::StepGame(float dt) {
  if (!mReady || mInSecondUpdate) return;
  if (GetStatus() == kMiniGameWon) {
    StepWinDisplay(dt);
  } else {
    StepMotion();
  }
}

SceneObject* SpiderMiniGame::CellMatching(const SceneObject& gem) const {
  for (SceneObject* cell : mCells)
    if (SameNumber(gem, *cell)) return cell;
  return nullptr;
}

bool SpiderMiniGame::IsWon() {
  if (!mReady || mMoving) return false;
  // The test goes by where the gems actually stand, not by "ceil", which already names the
  // destination during a glide.
  for (const SceneObject* gem : mGems) {
    const SceneObject* under = nullptr;
    for (const SceneObject* cell : mCells) {
      if (!Near(WhereIs(*cell), WhereIs(*gem), kInCellDistance)) continue;
      under = cell;
      break;
    }
    if (under == nullptr || !SameNumber(*gem, *under)) return false;
  }
  return true;
}

// Does in one go what a journey does in stages: straighten, place, then take the cell's look. A
// gem without a matching cell stays where it is.
void SpiderMiniGame::PutInOwnCell(int32_t entry) {
  SceneObject* gem = mGems[entry];
  const SceneObject* cell = CellMatching(*gem);
  if (cell == nullptr) return;
  gem->mBaseTransform.mScale = ScenePoint(1.0f, 1.0f);
  gem->mBaseTransform.mAngle = -gem->mAnimatedTransform.mAngle;
  gem->UpdateTransformTree();
  gem->PlaceAt(WhereIs(*cell));
  gem->mBaseTransform.mAngle = cell->mCombinedTransform.mAngle - gem->mAnimatedTransform.mAngle;
  gem->UpdateTransformTree();
  gem->mBaseTransform.mScale = cell->mCombinedTransform.mScale;
  gem->UpdateTransformTree();
  // Journeys end here: a gem on its way when the skip came would glide
  // back out of its cell once the game is finished.
  mTargets[entry] = WhereIs(*gem);
  mPositions[entry] = WhereIs(*gem);
  // The saved value is the cell's index in mCells, not the digit in its id: gem s3 gets "2".
  for (int32_t c = 0; c < kGemCount; ++c)
    if (mCells[c] == cell) gem->SetProperty(kCellProperty, FormatString("%i", c));
}

void SpiderMiniGame::OnWin() {
  if (!mReady) return;
  if (mSelected != nullptr) SetHighlight(mSelected, false);
  mSelected = nullptr;
  ShowSolved();
}

void SpiderMiniGame::ShowSolved() {
  for (int32_t k = 0; k < kGemCount; ++k) PutInOwnCell(k);
  mMoving = false;
  // Every cell goes dark, as the win display leaves them; the display runs
  // once a run, and a board won without it would keep the pattern its
  // swaps left.
  for (SceneObject* cell : mCells) cell->SetVisible(false);
}

}  // namespace Orvo
