// The photo strips: built from seven scene photos and their clones, dealt or
// restored, scrolled one photo at a time by the buttons, and saved.

#include "minigames/reels/BagMiniGame.h"

#include <algorithm>
#include <cmath>

#include "core/util/Format.h"
#include "core/util/StringUtils.h"
#include "minigames/common/GameSounds.h"
#include "scene/model/SceneRandom.h"
#include "scene/util/DebugConsole.h"

namespace Orvo {

namespace {

constexpr const char* kEmptyProperty = "_bEmpty";
// "1" once the bag was skipped: only then does its saved status come back.
constexpr const char* kSkippedProperty = "_bSkipped";
// The spelling of the scene files.
constexpr const char* kTopPhotoFormat = "_iColFirts%i";
constexpr int32_t kLockedStrip = 3;
// A quarter turn over the 40 ticks of a scroll.
constexpr double kScrollPhase = 1.5707963267948966 * 0.025;

// The photo's height where the strips are laid out, its parent's space (the
// world's while nothing above the strips is scaled, as the scene files have
// it; the screen itself may be).
float PlacedHeight(const SceneObject& photo) {
  const SceneQuad quad = photo.mParent != nullptr ? photo.GetQuadInSpaceOf(*photo.mParent) : photo.GetWorldQuad();
  return quad.mCorners[3].mY - quad.mCorners[0].mY;
}

void MoveTo(SceneObject& photo, float x, float y) { photo.PlaceAt(ScenePoint(x, y)); }

char IdentityOf(const SceneObject* photo) { return photo->mId.empty() ? '\0' : photo->mId.back(); }

}  // namespace

BagMiniGame::BagMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  mKeepStatusOnLoad = true;
  DebugLog("BagMiniGame");
}

void BagMiniGame::InitGame() {
  mReady = false;
  mSave = FindObject("save");
  SceneObject* parent = FindObject("photos");
  bool complete = mSave != nullptr && parent != nullptr;
  for (int32_t c = 0; c < kStripCount; ++c) {
    mStrips[c] = Strip();
    mStrips[c].photos[0] = FindObject(FormatString("photo%i", c));
    mButtons[c] = FindObject(FormatString("button%i", c));
    complete = complete && mStrips[c].photos[0] != nullptr;
  }
  if (!complete) {
    DebugLog("BagMiniGame %s: \"save\", \"photos\" or a photo 0..6 is missing; the strips stay still", mId);
    return;
  }
  for (int32_t j = 1; j < kStripCount; ++j) {
    for (int32_t c = 0; c < kStripCount; ++c) {
      SceneObject* source = mStrips[(c + 1) % kStripCount].photos[j - 1];
      const std::string id = FormatString("%i", c) + FormatString("%i", j) + source->mId;
      // A second reset of the host finds the clones of the first.
      SceneObject* clone = parent->FindChild(id);
      if (clone == nullptr) clone = source->Clone(id, parent);
      const SceneObject* above = mStrips[c].photos[j - 1];
      MoveTo(*clone, above->mCombinedTransform.mPosition.mX, above->mCombinedTransform.mPosition.mY);
      mStrips[c].photos[j] = clone;
    }
  }
  mReady = true;
}

void BagMiniGame::RestoreGame() {
  mAnyScrolling = false;
  if (!mReady) return;
  const bool saved = GetProperty(*mSave, kEmptyProperty) != "1";
  for (int32_t c = 0; c < kStripCount; ++c) {
    int32_t k = RandomBelow(gGameRandomSeed, kStripCount);
    if (saved) {
      const std::string text = GetProperty(*mSave, FormatString(kTopPhotoFormat, c));
      int top = 0;
      if (!ParseInt(text, &top)) top = 0;
      if (top >= 0 && top < kStripCount) {
        k = (top - c + kStripCount) % kStripCount;
      } else {
        DebugLog("BagMiniGame %s: saved top photo \"%s\" of strip %i is no photo 0..6; the strip stays as dealt", mId,
                 text, c);
      }
    }
    mStrips[c].scrolling = false;
    RotateLeft(mStrips[c], k);
  }
  for (Strip& strip : mStrips) LayOut(strip);
  // A bag won by play comes back idle and wins again at once from its
  // solved strips; a skipped one would come back to be played, so it keeps
  // the status its skip gave it.
  if (GetProperty(*mSave, kSkippedProperty) == "1") RestoreSavedStatus();
}

void BagMiniGame::RotateLeft(Strip& strip, int32_t count) {
  std::rotate(strip.photos.begin(), strip.photos.begin() + count, strip.photos.end());
}

void BagMiniGame::LayOut(Strip& strip) {
  SceneObject& top = *strip.photos[0];
  const float height = PlacedHeight(top);
  const float x = top.mCombinedTransform.mPosition.mX;
  const float y = top.mCombinedTransform.mPosition.mY;
  for (int32_t j = 0; j < kStripCount; ++j) {
    MoveTo(*strip.photos[j], x, y + static_cast<float>(j) * height);
    strip.photos[j]->SetVisible(j <= 1);
  }
}

void BagMiniGame::OnButtonClicked(const std::string& name) {
  SceneBaseGame::OnButtonClicked(name);
  if (!mReady || GetStatus() != kMiniGameActive || mAnyScrolling) return;
  for (int32_t i = 0; i < kStripCount; ++i) {
    if (mButtons[i] == nullptr || mButtons[i]->mId != name) continue;
    PlayGameSound("LOC_24_BTN");
    StartScroll(mStrips[i]);
    if (i != kLockedStrip) {
      for (int32_t neighbour : {(i + 6) % kStripCount, (i + 1) % kStripCount})
        if (neighbour != kLockedStrip) StartScroll(mStrips[neighbour]);
    }
    return;
  }
}

void BagMiniGame::StartScroll(Strip& strip) {
  strip.scrolling = true;
  strip.step = 0;
  for (int32_t j = 0; j < kStripCount; ++j) {
    strip.startY[j] = strip.photos[j]->mCombinedTransform.mPosition.mY;
    strip.targetY[j] = strip.startY[j] - PlacedHeight(*strip.photos[j]);
  }
}

void BagMiniGame::StepGame(float /*dt*/) {
  if (!mReady) return;
  mAnyScrolling = false;
  bool ended = false;
  for (Strip& strip : mStrips) {
    mAnyScrolling |= strip.scrolling;
    if (!strip.scrolling) continue;
    StepScroll(strip);
    ended |= !strip.scrolling;
  }
  // The strips are written as soon as they stand still, so the saved state
  // always holds the last still board.
  if (ended && std::none_of(mStrips.begin(), mStrips.end(), [](const Strip& s) { return s.scrolling; }))
    WriteSavedState();
}

void BagMiniGame::StepScroll(Strip& strip) {
  ++strip.step;
  const float ease = static_cast<float>(std::sin(static_cast<double>(strip.step) * kScrollPhase));
  for (int32_t j = 0; j < kStripCount; ++j) {
    SceneObject& photo = *strip.photos[j];
    MoveTo(photo, photo.mCombinedTransform.mPosition.mX,
           strip.startY[j] + ease * (strip.targetY[j] - strip.startY[j]));
  }
  if (strip.step < kScrollTicks) return;
  for (int32_t j = 0; j < kStripCount; ++j) {
    SceneObject& photo = *strip.photos[j];
    MoveTo(photo, photo.mCombinedTransform.mPosition.mX, strip.targetY[j]);
  }
  RotateLeft(strip, 1);
  SceneObject& last = *strip.photos[kStripCount - 1];
  const SceneObject& before = *strip.photos[kStripCount - 2];
  MoveTo(last, before.mCombinedTransform.mPosition.mX,
         before.mCombinedTransform.mPosition.mY + PlacedHeight(*strip.photos[0]));
  strip.scrolling = false;
  for (int32_t j = 0; j < kStripCount; ++j) strip.photos[j]->SetVisible(j <= 1);
}

bool BagMiniGame::IsWon() {
  if (!mReady || mAnyScrolling) return false;
  for (int32_t c = 0; c + 1 < kStripCount; ++c)
    if (IdentityOf(mStrips[c].photos[0]) != IdentityOf(mStrips[c + 1].photos[0])) return false;
  return true;
}

void BagMiniGame::SaveState() {
  if (!mReady) return;
  for (Strip& strip : mStrips) {
    if (!strip.scrolling) continue;
    strip.step = kScrollTicks - 1;
    StepScroll(strip);
  }
  WriteSavedState();
}

void BagMiniGame::Skip() {
  // The strips as they stand once their scrolls end, and the skip itself,
  // are written now.
  if (mReady) {
    WriteSavedState();
    mSave->SetProperty(kSkippedProperty, "1");
  }
  SceneBaseGame::Skip();
}

void BagMiniGame::WriteSavedState() {
  mSave->SetProperty(kEmptyProperty, "0");
  for (int32_t c = 0; c < kStripCount; ++c) {
    // A scroll under way ends with the next photo on top.
    const Strip& strip = mStrips[c];
    const SceneObject* top = strip.photos[strip.scrolling ? 1 : 0];
    mSave->SetProperty(FormatString(kTopPhotoFormat, c), FormatString("%i", IdentityOf(top) - '0'));
  }
}

int32_t BagMiniGame::TopPhoto(int32_t strip) const {
  if (!mReady || strip < 0 || strip >= kStripCount) return -1;
  return IdentityOf(mStrips[strip].photos[0]) - '0';
}

}  // namespace Orvo
