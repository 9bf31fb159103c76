// The generic chain: items built from their select and play objects, the
// glowing slots, hovering and the two-click drag, the run linked item by
// item from the scene's trace properties, and its hand-on at each watched
// animation's phase.

#include "minigames/tracks/Sequence2MiniGame.h"

#include <algorithm>
#include <cmath>

#include "core/util/Format.h"
#include "minigames/common/PieceLooks.h"
#include "minigames/common/Placement.h"
#include "minigames/tracks/ChainRun.h"
#include "render/image/RgbaColor.h"
#include "scene/model/SceneObject.h"
#include "scene/services/PointerServices.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/minigame/GameSavedValues.h"
#include "sceneobjects/particles/SceneParticleSystem.h"

namespace Orvo {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Every clickable game object (type id 11 itself, not its subclasses) of
// the subtree.
template <typename Visit>
void ForEachGameObject(SceneObject* object, Visit&& visit) {
  if (object == nullptr) return;
  if (object->mTypeId == kTypeGameObject) visit(object);
  for (SceneObject* c = object->FirstChild(); c != nullptr; c = c->NextSibling()) ForEachGameObject(c, visit);
}

bool HasVisibleGameObjectUnder(const SceneObject* object, int32_t x, int32_t y) {
  // The children are tested even if this object is hidden or of another type, since a select
  // object may only group its clickable parts.
  if (object->mTypeId == kTypeGameObject && object->IsEffectivelyVisible() && PieceContains(*object, x, y)) return true;
  for (SceneObject* c = object->FirstChild(); c != nullptr; c = c->NextSibling())
    if (HasVisibleGameObjectUnder(c, x, y)) return true;
  return false;
}

void SetItemHighlight(SceneObject* select, bool on) {
  ForEachGameObject(select, [on](SceneObject* o) { SetHighlight(o, on, true); });
}

// "_fPhase" of the object: a finite number, held to 0..1 so that a run
// always moves on; 1 when absent.
float PhaseOf(const SceneObject* object) {
  float phase = 1.0f;
  if (object == nullptr || !ReadSavedFloat(*object, "_fPhase", &phase)) return 1.0f;
  return std::clamp(phase, 0.0f, 1.0f);
}

}  // namespace

Sequence2MiniGame::Sequence2MiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  DebugLog("Sequence2MiniGame");
}

// ---- Building ---------------------------------------------------------------------------

void Sequence2MiniGame::BuildItems() {
  // The index in mItems identifies an item everywhere: slots, hover, drag and the links of a run
  // all store it. The order follows kChainElementNames, so the start element is item 0.
  mItems.clear();
  for (const char* name : kChainElementNames) {
    ChainItem item;
    item.name = name;
    item.select = FindObject(item.name + "Select");
    item.play = FindObject(item.name + "Play");
    if (item.select == nullptr || item.play == nullptr) {
      DebugLog("Sequence2MiniGame %s: %sSelect or %sPlay is missing", mId, item.name, item.name);
      // The loop goes on so that further missing pairs are logged too; with mReady false the
      // shortened list is never played.
      mReady = false;
      continue;
    }
    item.truePosition = item.play->GetIntProperty(kChainTruePosition);
    // Without trace properties an item looks only at the place right after its true one: true
    // position 2 gives trace 3 and traceMax 3.
    item.trace = item.play->HasProperty("_iTrace") ? item.play->GetIntProperty("_iTrace") : item.truePosition + 1;
    item.traceMax = item.play->HasProperty("_iTraceMax") ? item.play->GetIntProperty("_iTraceMax") : item.trace;
    item.current = item.select->GetIntProperty(kChainCurrentPosition);
    // Still the scene file's value: the stored state comes after OnInit.
    item.scenePosition = item.current;
    const std::string mobile = GetProperty(*item.select, "_bMobile");
    // Only "0" and "false" make an item fixed; any other value leaves it movable.
    item.mobile = mobile != "0" && mobile != "false";
    // Both variants are optional; PrepareRun falls back to the play object when the one it needs
    // is null.
    item.write = item.play->FindObject(item.name + "Write");
    item.wrong = item.play->FindObject(item.name + "Wrong");
    item.watched = item.play;
    mItems.push_back(item);
  }
}

void Sequence2MiniGame::InitGame() {
  mReady = true;
  BuildItems();
  mSlots.clear();
  for (int32_t i = 0;; ++i) {
    SceneObject* object = FindObject(FormatString("Position%d", i));
    // The first missing number ends the track, so a slot's index equals its place in mSlots.
    if (object == nullptr) break;
    TrackSlot slot;
    slot.object = object;
    slot.index = i;
    mSlots.push_back(slot);
  }
  for (int32_t i = 0; i < kChainPumpkins; ++i) mPumpkins[i] = FindObject(FormatString("Pumpkin%d", i));
  mBag = FindObject("meshok_na_polke");
  if (mBag == nullptr) {
    DebugLog("Sequence2MiniGame %s: the bag \"meshok_na_polke\" is missing", mId);
    mReady = false;
  }
}

void Sequence2MiniGame::PutOnSlot(SceneObject* object, int32_t slot) {
  // An item off the track (-1) is left where it stands.
  if (object == nullptr || !InTrack(slot)) return;
  // The slot and the object may have different parents, so the position goes through world space
  // into the object's parent.
  const ScenePoint at = mSlots[slot].object->GetWorldOrigin();
  SetCombinedPosition(*object, object->mParent != nullptr ? object->mParent->WorldToLocal(at) : at);
}

void Sequence2MiniGame::RestorePlaces() {
  for (TrackSlot& slot : mSlots) slot.item = -1;
  // PutOnSlot reads the slots' world origins, which must be current before the first item is
  // placed.
  UpdateTransformTree();
  // Fixed items first: a mobile one never comes back onto their slots.
  for (bool mobilePass : {false, true}) {
    for (int32_t i = 0; i < static_cast<int32_t>(mItems.size()); ++i) {
      ChainItem& item = mItems[i];
      if (item.mobile != mobilePass) continue;
      int32_t at = -1;
      const bool saved = ReadSavedInt(*item.select, kChainCurrentPosition, -1, INT32_MAX, &at);
      // Standing off the track is accepted only for an item that the scene file also puts there;
      // it takes no slot.
      if (saved && at < 0 && item.scenePosition < 0) {
        item.current = at;  // off the track, as the scene file has it
        continue;
      }
      if (!saved || !InTrack(at) || mSlots[at].item >= 0) {
        // The fallbacks are the scene file's place, then the lowest free slot, then -1. If both
        // the saved slot 5 and the scene place 2 are taken, and so is slot 0, the item goes to
        // slot 1.
        at = item.scenePosition;
        if (!InTrack(at) || mSlots[at].item >= 0) {
          at = 0;
          while (InTrack(at) && mSlots[at].item >= 0) ++at;
        }
        if (!InTrack(at)) at = -1;
        DebugLog("Sequence2MiniGame %s: %s saved on no free slot (\"%s\"); it stands on %i", mId, item.name,
                 GetProperty(*item.select, kChainCurrentPosition), at);
        // Written back so that the property agrees with item.current and the slot table.
        item.select->SetIntProperty(kChainCurrentPosition, at);
      }
      item.current = at;
      if (at < 0) continue;
      mSlots[at].item = i;
      // Fixed items only claim their slot; their select object keeps its own position.
      if (item.mobile) PutOnSlot(item.select, at);
    }
  }
}

void Sequence2MiniGame::RestoreGame() {
  if (!mReady) return;
  RestorePlaces();
  ResetAll();
  // The pot of a won game has played.
  if (GetStatus() == kMiniGameWon || GetStatus() == kMiniGameFinished)
    if (SceneObject* pot = FindObject("pot_na_polke")) pot->FinishAnimationTree(true);
}

void Sequence2MiniGame::LoadState() {
  if (mReady) ResetAll();
}

// Goes back to the select objects after a run. Slots and item positions are untouched, so the
// player can correct the arrangement and try again.
void Sequence2MiniGame::ResetRun() {
  mRunState = kIdle;
  RewindChain(mBag);
  StopChain(mBag);
  for (ChainItem& item : mItems) {
    SetItemHighlight(item.select, false);
    item.select->SetVisible(true);
    RewindChain(item.select);
    StopChain(item.select);
    item.play->SetVisible(false);
  }
}

void Sequence2MiniGame::ResetAll() {
  mHovered = -1;
  // A drag can be dropped here without moving anything: the item keeps its slot until it is put
  // down on another, and ResetRun shows its select object again.
  mDragging = false;
  mRunItem = -1;
  mBagHovered = false;
  RewindChain(mBag);
  StopChain(mBag);
  SetHighlight(mBag, false);
  for (TrackSlot& slot : mSlots) {
    slot.glowOn = false;
    slot.glowStrength = 0;
    slot.glowPhase = 0;
    slot.object->SetAlpha(0);
  }
  ResetRun();
  if (auto* particles = dynamic_cast<SceneParticleSystem*>(FindObject("particle_system3")))
    particles->GetOwnParticleSystem()->Reset();
}

// ---- Glow, hover and drag -----------------------------------------------------------------

void Sequence2MiniGame::StepGlow(TrackSlot& slot) {
  if (slot.glowOn) {
    // The phase runs from 0 to 990 in steps of 10, one pulse in 100 updates. It advances only
    // while the glow is on, so a fading glow dims without pulsing.
    slot.glowPhase = (slot.glowPhase + 10) % 1000;
    slot.glowStrength = std::min(slot.glowStrength + 10, kGlowMax);
  } else {
    slot.glowStrength = std::max(slot.glowStrength - 10, 0);
  }
  // v lies in 0..127, so alpha at full strength swings between 128 and 255: phase 250 gives 255
  // and phase 750 gives 128. A lower strength scales it down to 0.
  const int32_t v = static_cast<int32_t>(std::lround((std::sin(slot.glowPhase * kTwoPi / 1000.0) + 1.0) * 0.5 * 127.0));
  slot.object->SetAlpha((v + 128) * slot.glowStrength / kGlowMax);
}

void Sequence2MiniGame::SetGlows(bool on) {
  for (TrackSlot& slot : mSlots) slot.glowOn = on;
}

int32_t Sequence2MiniGame::FindItemAt(int32_t x, int32_t y) const {
  // Where items overlap, the one earlier in the chain is found.
  for (int32_t i = 0; i < static_cast<int32_t>(mItems.size()); ++i)
    if (HasVisibleGameObjectUnder(mItems[i].select, x, y)) return i;
  return -1;
}

void Sequence2MiniGame::HoverAt(int32_t x, int32_t y) {
  int32_t candidate = -1;
  // The bag comes before the items: over it the candidate stays -1, so no item is hovered and a
  // press can start the run.
  if (PieceContains(*mBag, x, y)) {
    if (!mBagHovered) SetHighlight(mBag, true, true);
    mBagHovered = true;
  } else {
    if (mBagHovered) SetHighlight(mBag, false);
    mBagHovered = false;
    candidate = FindItemAt(x, y);
  }
  // Moves within the same item end here; otherwise each one would start its animation again as
  // soon as it had finished.
  if (candidate == mHovered) return;
  if (mHovered >= 0 && mItems[mHovered].mobile) SetItemHighlight(mItems[mHovered].select, false);
  mHovered = candidate;
  if (candidate < 0) return;
  ChainItem& item = mItems[candidate];
  // Only movable items light up, but a fixed one still plays its animation when hovered.
  if (item.mobile) SetItemHighlight(item.select, true);
  if (!IsChainPlaying(item.select)) {
    RewindChain(item.select);
    PlayChain(item.select);
  }
}

void Sequence2MiniGame::MouseMove(int32_t x, int32_t y) {
  // During a drag mHovered names the item being carried, so hovering must not change it.
  if (mReady && GetStatus() == kMiniGameActive && mRunState == kIdle && !mDragging) HoverAt(x, y);
}

void Sequence2MiniGame::Press(int32_t x, int32_t y) {
  if (mHovered >= 0 && mDragging) {
    ChainItem& item = mItems[mHovered];
    mDragging = false;
    SetGlows(false);
    for (TrackSlot& slot : mSlots) {
      // The carried item still occupies its own slot, so a click there, or outside any free slot,
      // matches nothing and PutOnSlot takes the item back to item.current.
      if (slot.item >= 0 || !PieceContains(*slot.object, x, y)) continue;
      // The old slot is freed before item.current changes; an item from off the track has none to
      // free.
      if (InTrack(item.current) && mSlots[item.current].item == mHovered) mSlots[item.current].item = -1;
      item.current = slot.index;
      item.select->SetIntProperty(kChainCurrentPosition, slot.index);
      slot.item = mHovered;
      break;
    }
    PutOnSlot(item.select, item.current);
    item.select->SetBaseColor(RgbaColor(255, 255, 255));
    item.select->SetVisible(true);
    // The drag is over, so the hover is worked out afresh for whatever now lies under the pointer.
    HoverAt(x, y);
    return;
  }
  if (mHovered >= 0 && mItems[mHovered].mobile) {
    ChainItem& item = mItems[mHovered];
    RewindChain(item.select);
    StopChain(item.select);
    // The select object is hidden on the board while carried; DrawTree draws it at the pointer
    // instead.
    item.select->SetVisible(false);
    mDragging = true;
    SetItemHighlight(item.select, false);
    // Lights the places where the item may be put down: the free slots and the one it came from.
    for (TrackSlot& slot : mSlots) slot.glowOn = slot.item < 0 || slot.index == item.current;
    return;
  }
  if (mHovered >= 0) return;
  if (mDragging) {
    mDragging = false;
    SetGlows(false);
  } else if (mBagHovered) {
    StartRun();
  }
}

bool Sequence2MiniGame::PressGame(int32_t x, int32_t y, int32_t /*clickCount*/) {
  if (!mReady || GetStatus() != kMiniGameActive || mRunState != kIdle) return false;
  // A pointer that rested on the bag through a run sent no move since the
  // run cleared the hover.
  if (!mDragging) HoverAt(x, y);
  Press(x, y);
  return false;
}

void Sequence2MiniGame::DrawTree(Graphics& g) {
  // The board is drawn first so that the carried item appears on top of it.
  SceneBaseGame::DrawTree(g);
  if (!mReady || mHovered < 0 || !mDragging) return;
  const PointerServices* pointerServices = GetPointerServices();
  ScenePoint pointer;
  if (pointerServices == nullptr || !pointerServices->GetLastPointer(&pointer)) return;
  SceneObject* select = mItems[mHovered].select;
  const bool wasHidden = !select->mBaseTransform.mVisible;
  if (wasHidden) select->SetVisible(true);
  const ScenePoint base = select->mBaseTransform.mPosition;
  SetCombinedPosition(*select, ScreenToParent(*select, static_cast<int32_t>(pointer.mX), static_cast<int32_t>(pointer.mY)));
  select->DrawTree(g);
  // The move was for this drawing only. The base position is put back and the transforms are
  // updated again, so hit tests and later placing see the real one.
  select->mBaseTransform.mPosition = base;
  select->UpdateTransformTree();
  if (wasHidden) select->SetVisible(false);
}

// ---- The run ------------------------------------------------------------------------------

bool Sequence2MiniGame::LinkNext(ChainItem& item) {
  // Looks for the first taken slot after the item, no further than traceMax or the end of the
  // track. The item there becomes next even if it does not fit, so that it can play its wrong
  // variant. With current 2, trace 3 and traceMax 5, an item on slot 4 is linked but not
  // activated, and false ends the linking.
  const int32_t last = std::min(item.traceMax, static_cast<int32_t>(mSlots.size()) - 1);
  for (int32_t p = std::max(item.current + 1, 0); p <= last; ++p) {
    if (mSlots[p].item < 0) continue;
    ChainItem& found = mItems[mSlots[p].item];
    item.next = mSlots[p].item;
    if (found.current == item.trace && found.current == found.truePosition) {
      found.activated = true;
      return true;
    }
    return false;
  }
  return false;
}

// Chooses what an item will play, so it must follow the linking that sets activated. The watched
// object is the one whose progress later hands the run on.
void Sequence2MiniGame::PrepareRun(ChainItem& item) {
  item.play->SetVisible(true);
  RewindChain(item.play);
  StopChain(item.play);
  SceneObject* shown = item.activated ? item.write : item.wrong;
  SceneObject* hidden = item.activated ? item.wrong : item.write;
  ShowChain(shown, true);
  ShowChain(hidden, false);
  item.watched = shown != nullptr ? shown : item.play;
  item.phase = PhaseOf(item.watched);
  if (item.name == "WaterCalabash") {
    // Both effects stay hidden until the run reaches this item and PlayItem shows the matching
    // one.
    ShowChain(item.play->FindObject("WaterEffectWrite"), false);
    ShowChain(item.play->FindObject("WaterEffectWrong"), false);
  }
}

void Sequence2MiniGame::StartFugu() {
  int32_t free = 0;
  while (free < 3 && (!InTrack(free + 1) || mSlots[free + 1].item < 0)) ++free;
  // Places beyond the track count as free, and the count stops at 3. With slots 1 and 2 empty and
  // slot 3 taken, free is 2 and "Pumpkin2" is shown.
  const int32_t i = PumpkinForGap(free);
  for (int32_t k = 0; k < kChainPumpkins; ++k) ShowChain(mPumpkins[k], k == i);
  ChainItem& fugu = mItems[0];
  PlayChain(fugu.play);
  if (mPumpkins[i] != nullptr) {
    // Replaces the choice made by PrepareRun, so StartFugu has to come after it. The fugu itself
    // is already playing; PlayItem then starts the pumpkin, whose phase hands the run on.
    fugu.watched = mPumpkins[i];
    fugu.phase = PhaseOf(mPumpkins[i]);
  }
}

void Sequence2MiniGame::PlayItem(ChainItem& item) {
  PlayChain(item.watched);
  if (item.name == "WaterCalabash") {
    ShowChain(item.play->FindObject("WaterEffectWrite"), item.activated);
    ShowChain(item.play->FindObject("WaterEffectWrong"), !item.activated);
  }
}

void Sequence2MiniGame::StartRun() {
  mRunState = kRunning;
  // Cleared for all items before any linking, because LinkNext sets the activated flag of another
  // item, not of the one it is given.
  for (ChainItem& item : mItems) {
    item.activated = false;
    item.next = -1;
  }
  mItems[0].activated = true;
  for (ChainItem& item : mItems)
    if (!LinkNext(item)) break;
  // Items the run will not reach are switched to their play objects as well, so the whole board
  // changes over at once.
  for (ChainItem& item : mItems) {
    if (item.mobile) PutOnSlot(item.play, item.current);
    item.select->SetVisible(false);
    PrepareRun(item);
  }
  StartFugu();
  mRunItem = 0;
  PlayItem(mItems[0]);
  mBagHovered = false;
  SetHighlight(mBag, false);
  RewindChain(mBag);
  PlayChain(mBag);
}

void Sequence2MiniGame::StepRun() {
  if (mRunState == kRunning) {
    ChainItem& item = mItems[mRunItem];
    // A watched object that stands still has ended, or has no animation to
    // play: the run moves on rather than wait for ever.
    if (IsChainPlaying(item.watched) && ChainProgress(item.watched) < item.phase) return;
    if (item.next >= 0) {
      mRunItem = item.next;
      PlayItem(mItems[mRunItem]);
      return;
    }
    mRunState = item.current >= static_cast<int32_t>(mSlots.size()) - 1 ? kRunWon : kFailed;
    mFailedHold = kFailedHoldTicks;
    return;
  }
  if (mRunState != kFailed) return;
  // A failed run first lets the watched animations finish; only then does the hold count down, one
  // update at a time, before the board returns to its select objects.
  for (const ChainItem& item : mItems)
    if (IsChainPlaying(item.watched)) return;
  if (--mFailedHold > 0) return;
  ResetRun();
}

void Sequence2MiniGame::StepGame(float /*dt*/) {
  if (!mReady || GetStatus() != kMiniGameActive) return;
  // The glows are stepped during a run too, so those still fading after a drop reach 0.
  for (TrackSlot& slot : mSlots) StepGlow(slot);
  StepRun();
}

bool Sequence2MiniGame::IsWon() { return mRunState == kRunWon; }

void Sequence2MiniGame::OnWin() {
  // A skip ends a drag or a run under way (the run is not stored, and a
  // visit after the skip shows the items on their slots): the board is as
  // a visit finds it.
  if (mReady && mRunState != kRunWon) ResetAll();
  // The pot is optional, as PlayChain ignores null. After a run that won, the reset above is
  // skipped and the board stays as the run left it.
  PlayChain(FindObject("pot_na_polke"));
}

}  // namespace Orvo
