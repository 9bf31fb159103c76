// The classic list mode: the grid of names, the once-per-location random
// choice of the listed objects and the fading of found names.

#include "gameplay/modes/SpyInterface.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "gameplay/modes/PlayModeHost.h"
#include "gameplay/modes/search/ModeFlight.h"
#include "gameplay/modes/search/ModeHints.h"
#include "gameplay/modes/search/ModeSearch.h"
#include "gameplay/modes/search/ModeTexts.h"
#include "scene/host/AnimationCore.h"
#include "scene/model/SceneObject.h"
#include "scene/model/SceneRandom.h"
#include "scene/services/GameLookups.h"
#include "sceneobjects/RunTimeObjects.h"
#include "sceneobjects/drawables/SceneText.h"

namespace Orvo {

namespace {

const RgbaColor kSpyNameColor(255, 255, 255, 255);
// Found names keep the same white and drop only the alpha, to 50 of 255 or about a fifth, so they
// fade without vanishing.
const RgbaColor kSpyFoundColor(255, 255, 255, 50);

void SetSlotFont(SceneText& text, const std::string& font) {
  text.mFontName = font;
  text.ResolveResources();
}

}  // namespace

// When there is no interface host or no "SpyArea", the constructor returns early and every slot
// text stays null. The other methods therefore test slot.text before they use it.
cSpyInterface::cSpyInterface(PlayModeHost* game, int32_t modeIndex, std::string typeName)
    : cInterface(game, modeIndex, std::move(typeName)),
      mArea(BindInterfaceObject("SpyArea")),
      mRightText(BindInterfaceObject("right_text")),
      mCentreText(BindInterfaceObject("center_text")) {
  AnimationCore* host = GetInterfaceHost();
  if (host == nullptr || mArea == nullptr) {
    return;
  }
  // All 25 texts are made once here, because the grid's size only arrives with Activate.
  // LayoutSlots hides those a smaller grid leaves over.
  for (Slot& slot : mSlots) {
    slot.text = CreateTextObject(*host, game->MakeUniqueName("iSpyText"), mArea, ScenePoint(0.0f, 0.0f), std::wstring(),
                                 "FONT_ISPY_TEXT", -1, false);
    if (slot.text == nullptr) {
      continue;
    }
    slot.text->mBaseTransform.mScale = {0.8f, 0.8f};
    slot.text->SetBaseColor(kSpyNameColor);
    slot.text->UpdateTransformTree();
  }
}

// A 4 by 3 grid gives 12 slots, 6 by 5 gives 30 and is cut to 25, and -1 by 3 gives 0.
int32_t cSpyInterface::UsedSlots() const {
  // Negative counts list nothing; the product is taken in 64 bits so that
  // huge ones cannot overflow before the clamp.
  const int64_t size = static_cast<int64_t>(std::max(mColumns, 0)) * std::max(mRows, 0);
  return static_cast<int32_t>(std::min<int64_t>(size, kSlotCount));
}

// Places the names on the inner crossings of an evenly divided area, with one step of margin on
// each side. An area 500 wide with 4 columns has a step of floor(500 / 5) = 100, so the columns
// stand at 100 - 250 = -150, then -50, 50 and 150, measured from the middle of the area.
void cSpyInterface::LayoutSlots() {
  const int32_t used = UsedSlots();
  if (mArea != nullptr && used > 0) {
    const SceneQuad quad = mArea->GetLocalQuad();
    const float width = quad.mCorners[1].mX - quad.mCorners[0].mX;
    const float height = quad.mCorners[3].mY - quad.mCorners[0].mY;
    // used > 0 means both counts are at least 1.
    const float columnStep = std::floor(width / static_cast<float>(mColumns + 1));
    const float rowStep = std::floor(height / static_cast<float>(mRows + 1));
    for (int32_t k = 0; k < used; ++k) {
      // Slots fill row by row: with 4 columns, slot 5 is row 1, column 1, both counted from 0.
      const int32_t row = k / mColumns;
      const int32_t column = k % mColumns;
      if (mSlots[k].text != nullptr) {
        mSlots[k].text->PlaceAt(ScenePoint(static_cast<float>(column + 1) * columnStep - width / 2,
                                           static_cast<float>(row + 1) * rowStep - height / 2));
      }
    }
  }
  // An earlier activation may have used a larger grid, so the slots past this one are hidden each
  // time. With no slot in use this hides them all.
  for (int32_t k = used; k < kSlotCount; ++k) {
    ShowObject(mSlots[k].text, false);
  }
}

std::vector<SceneObject*> cSpyInterface::ChooseList() {
  const size_t size = static_cast<size_t>(UsedSlots());
  SceneObject* root = mGame->GetLocationRoot();
  const std::string inited = SpyInitedVariable(mGame->GetLocationName(), mPhase);
  std::vector<SceneObject*> list;
  // The variable, not the presence of marks, tells whether the choice was made, so a choice that
  // came out empty also stays fixed.
  if (ReadModeVariable(inited) != 0) {
    // Chosen before: the chosen objects of this phase, in walk order.
    WalkLocation(root, [&](SceneObject& object) {
      // The chosen mark does not say which phase it belongs to, so the phase tag is tested as
      // well.
      if (HasValue(object, kPropChoose) && IsSearchCandidate(object, mPhase)) {
        list.push_back(&object);
      }
    });
  } else {
    std::vector<SceneObject*> pool;
    for (SceneObject* object : CollectCandidates(root, mPhase, false)) {
      if (object->IsEffectivelyVisible()) {
        pool.push_back(object);
      } else if (list.size() < size) {
        // It appears later (after a puzzle, say): always listed, as far as
        // the grid has room.
        MarkChosen(*object);
        object->SetProperty(kPropConstruct, "1");
        list.push_back(object);
      }
    }
    // When everything fits, the pool is taken whole in walk order and no random number is drawn.
    if (size >= list.size() + pool.size()) {
      for (SceneObject* object : pool) {
        MarkChosen(*object);
        list.push_back(object);
      }
    } else {
      // Draws without repeats, since each pick leaves the pool. The objects that appear later
      // already hold places: with 12 slots, 3 of them and 20 visible candidates, 9 are drawn.
      while (list.size() < size && !pool.empty()) {
        const int pick = RandomBelow(gGameRandomSeed, static_cast<int>(pool.size()));
        MarkChosen(*pool[pick]);
        list.push_back(pool[pick]);
        pool.erase(pool.begin() + pick);
      }
    }
    WriteModeVariable(inited, 1);
  }
  // Only a list read back can be too long, when the grid is now smaller than it was at the choice.
  // The objects cut off keep their marks.
  if (list.size() > size) {
    list.resize(size);
  }
  return list;
}

void cSpyInterface::Activate(const std::string& param1, const std::string& param2, const std::string& param3,
                             const std::string& phase) {
  cInterface::Activate(param1, param2, param3, phase);
  // Both counts must be set before LayoutSlots and ChooseList, which take the grid's size from
  // them.
  mColumns = ParseModeInt(param2, 4);
  mRows = ParseModeInt(param3, 3);
  LayoutSlots();
  mTotal = 0;
  mFound = 0;

  const std::vector<SceneObject*> list = ChooseList();
  const int32_t used = UsedSlots();
  for (int32_t k = 0; k < used; ++k) {
    Slot& slot = mSlots[k];
    slot.entry = k < static_cast<int32_t>(list.size()) ? list[k] : nullptr;
    slot.found = false;
    if (slot.entry == nullptr) {
      ShowObject(slot.text, false);
      continue;
    }
    // Counted before the text is checked, so an object whose text could not be made still has to
    // be found.
    ++mTotal;
    // Objects found earlier stay listed, and their saved property restores the count that
    // IsCompleted compares with the total.
    slot.found = GetProperty(*slot.entry, kPropComplete) == "1";
    mFound += slot.found ? 1 : 0;
    if (slot.text == nullptr) {
      continue;
    }
    slot.text->SetVisible(true);
    SetSlotFont(*slot.text, GetProperty(*slot.entry, kPropConstruct) == "1" ? "FONT_ISPY_TEXT_BLUE" : "FONT_ISPY_TEXT");
    slot.text->SetText(GetGameText(GetProperty(*slot.entry, kPropTextName)), true);
    // The colour is set in both cases because the texts are reused and may still be faded from the
    // last list.
    slot.text->SetBaseColor(slot.found ? kSpyFoundColor : kSpyNameColor);
  }
  ShowObject(mArea, true);
}

// The two counts are left alone, so IsCompleted gives the same answer after the panel is hidden.
void cSpyInterface::Deactivate() {
  const int32_t used = UsedSlots();
  for (int32_t k = 0; k < used; ++k) {
    mSlots[k].entry = nullptr;
  }
  ShowObject(mArea, false);
  ShowObject(mRightText, false);
}

// Clears all 25 entries whatever the grid's size, and touches neither the texts nor the counts.
void cSpyInterface::DropLocationObjects() {
  for (Slot& slot : mSlots) {
    slot.entry = nullptr;
  }
}

void cSpyInterface::CancelCarry() { mGame->DropCarriedItem(); }

// Starts the flight and marks the object at once, but leaves the slot and the count to
// ItemArrived. The id sent with the flight is the one ItemArrived compares with the entries.
bool cSpyInterface::AddItem(const InventoryItem& item) {
  if (item.object == nullptr) {
    return false;
  }
  mGame->PlayModeSound(kSoundSpyItem);
  const SceneObject* target = nullptr;
  const int32_t used = UsedSlots();
  for (int32_t k = 0; k < used; ++k) {
    if (mSlots[k].entry == item.object) {
      target = mSlots[k].text;
      break;
    }
  }
  // An object no slot lists flies to the screen origin.
  LaunchModeFlight(*mGame, *this, "fly_to_ispy", item.object->mId, ScenePoint(item.startX, item.startY), target);
  // Marked at launch, not at landing, so an Activate that runs before the landing already counts
  // the object as found.
  MarkFoundAndHide(*item.object);
  return true;
}

void cSpyInterface::ItemArrived(const std::string& inventoryId) {
  const int32_t used = UsedSlots();
  for (int32_t k = 0; k < used; ++k) {
    Slot& slot = mSlots[k];
    if (slot.entry == nullptr || slot.entry->mId != inventoryId) {
      continue;
    }
    // The object's hint group goes as its name fades, so that later hints do not point at it.
    mGame->RemoveHintGroupByObject(slot.entry);
    slot.found = true;
    if (slot.text != nullptr) {
      slot.text->SetBaseColor(kSpyFoundColor);
    }
    ++mFound;
    return;
  }
}

// Tries the tutorial's object first, then the group of the carried item, and last a random group.
// A step that finds nothing falls through to the next, for example when the tutorial's object is
// not in this location.
void cSpyInterface::ShowHint() {
  SceneObject* root = mGame->GetLocationRoot();
  if (root != nullptr) {
    const std::string tutorial = mGame->GetTutorial();
    std::string pointAt;
    if (tutorial == "tut17") {
      pointAt = "ispy4";
    } else if (tutorial == "tut20") {
      pointAt = "bow";
    } else if (tutorial == "tut21" || tutorial == "tut22") {
      pointAt = "ispy8";
    }
    if (SceneObject* object = pointAt.empty() ? nullptr : root->FindObject(pointAt)) {
      mGame->AddHintAvatarAtObject(object);
      return;
    }
  }
  const std::string carried = mGame->GetCarriedItemName();
  if (!carried.empty()) {
    const int32_t group = mGame->FindHintGroupByName(carried);
    if (group >= 0) {
      mGame->AddHintAvatarsForGroup(group);
      return;
    }
  }
  ShowRandomHintGroup(*mGame);
}

}  // namespace Orvo
