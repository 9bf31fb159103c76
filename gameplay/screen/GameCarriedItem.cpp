// The item on the mouse pointer: taking it (from a script or an inventory
// cell), placing its picture, handing it back, counting its uses, deleting
// it; where a found item goes; and the arrival of flying items.

#include "app/AppBase.h"
#include "gameplay/modes/Interface.h"
#include "gameplay/screen/Game.h"
#include "gameplay/screen/GameInventoryAccess.h"
#include "gameplay/screen/GameSceneObjects.h"
#include "scene/model/SceneObject.h"
#include "scene/state/SceneStateManager.h"
#include "sceneobjects/drawables/SceneSprite.h"

namespace Orvo {

namespace {

// Does nothing while there is no scene state manager, so the carry code can call it
// unconditionally.
void ShowSystemCursor(bool show) {
  if (gSceneStateManager != nullptr) gSceneStateManager->ShowCursor(show);
}

}  // namespace

bool cGame::QuestInventoryHolds(const std::string& name) const {
  return FindInventoryCell(mModes[kInterfaceQuest].get(), name) != nullptr;
}

// The pare mode works on its own inventory; in all other modes the quest inventory is the current
// one, even when another mode is on screen.
cInterface* cGame::GetCurrentInventory() const {
  return mModes[mCurrentModeIndex == kInterfacePare ? kInterfacePare : kInterfaceQuest].get();
}

// Copies the item's record into mCarried and leaves sourceCell null, which marks an item that came
// from a script. An item already carried is dropped first, so its object and cell are restored
// before the fields are overwritten.
void cGame::PutItemOnMouse(const InventoryItem& item) {
  if (mCarried.carrying) DropCarriedItem();
  mCarried.carrying = true;
  mCarried.object = item.object;
  mCarried.name = item.name;
  mCarried.offsetX = item.mouseOffsetX;
  mCarried.offsetY = item.mouseOffsetY;
  mCarried.mouseReplace = item.mouseReplace;
  mCarried.notDrop = item.notDrop;
  mCarried.notFade = item.notFade;
  mCarried.customShow = item.customShow;
  // DropCarriedItem tests the same notFade flag to show the object again, so the two conditions
  // must stay matched.
  if (mCarried.object != nullptr && !mCarried.notFade) mCarried.object->SetVisible(false);
  if (mCarried.mouseReplace) ShowSystemCursor(false);
  // With customShow the scene trees are told the item's name and the pointer sprite stays hidden;
  // otherwise the sprite takes the item's picture.
  if (mCarried.customShow) {
    if (mCarried.sprite != nullptr) mCarried.sprite->SetVisible(false);
    mRoot->MouseItemTakenTree(mCarried.name);
    if (SceneObject* location = GetLocationRoot()) location->MouseItemTakenTree(mCarried.name);
  } else if (mCarried.sprite != nullptr) {
    mCarried.sprite->SetTexture(item.image);
    mCarried.sprite->SetVisible(true);
  }
  // Places the picture at once instead of leaving it where the last item was.
  UpdateCarriedSprite();
  PlayModeSound("SOUND_INVENTORY_TAKE");
  if (mTutorialId == "tut01" && mCarried.name == "loc1_1_stick") {
    HideInventoryItemMark(mModes[kInterfaceQuest].get());
    mMarkedItem.clear();
    SetTutorial("tut02", false);
  }
}

void cGame::TakeItemFromCell(InventoryCell* cell) {
  if (cell == nullptr) return;
  // The old item must go back before the new cell is flagged: if it came from this same cell, a
  // later drop would clear the flag just set.
  if (mCarried.carrying) DropCarriedItem();
  SetCellCarried(cell, true);
  GetCurrentInventory()->Refresh();
  const InventoryItem item = MouseItemFromCell(*cell);
  PutItemOnMouse(item);
  // Set last, because PutItemOnMouse does not record a cell. Dropping, using and deleting rely on
  // it to find the cell again.
  mCarried.sourceCell = cell;
}

void cGame::UpdateCarriedSprite() {
  if (!mCarried.carrying || mCarried.sprite == nullptr) return;
  // The offset is added in pointer space and the sum then converted to the root's space: a pointer
  // at x 400 with offset -20 gives 380 before conversion.
  const ScenePoint point(mPointerX + mCarried.offsetX, mPointerY + mCarried.offsetY);
  mCarried.sprite->PlaceAt(mRoot->WorldToLocal(point));
}

// Undoes a take without using the item up: the object reappears and the cell loses its carried
// flag. ClearCarriedItem comes last because it wipes the fields these steps read.
void cGame::DropCarriedItem() {
  if (!mCarried.carrying) return;
  if (mCarried.object != nullptr && !mCarried.notFade) mCarried.object->SetVisible(true);
  if (mCarried.sourceCell != nullptr) {
    SetCellCarried(mCarried.sourceCell, false);
    GetCurrentInventory()->Refresh();
  }
  if (mCarried.customShow) {
    mRoot->MouseItemDroppedTree();
    if (SceneObject* location = GetLocationRoot()) location->MouseItemDroppedTree();
    if (mPreviousHost != nullptr) mPreviousHost->GetRoot()->MouseItemDroppedTree();
  }
  ClearCarriedItem();
}

void cGame::UseCarriedItem() {
  if (!mCarried.carrying) return;
  mCarried.usedThisClick = true;
  // A notDrop item stays on the mouse and no count changes, but the click still counts as a use.
  if (mCarried.notDrop) return;
  InventoryCell* cell = mCarried.sourceCell;
  // An item without a cell has no counts, so one use consumes it; its object is not shown again.
  if (cell == nullptr) {
    ClearCarriedItem();
    return;
  }
  const CellUseCounts counts = GetCellUseCounts(*cell);
  bool usedUp = false;
  // Counted uses: with useCount 3 and uses 2, this use makes 3 and the item is used up. A useCount
  // of 0 or less never runs out.
  if (counts.needed >= 0) {
    SetCellUses(*cell, counts.uses + 1);
    usedUp = counts.useCount > 0 && counts.uses + 1 >= counts.useCount;
  } else if (counts.collected > 1) {
    SetCellCollected(*cell, counts.collected - 1);
  } else {
    // The last of a stack: 3 collected become 2 and the item returns to its cell, while 1
    // collected removes it.
    usedUp = true;
  }
  if (usedUp) {
    // Removal needs the name, so it precedes the clear. The clear, unlike a drop, never writes to
    // the removed cell.
    RemoveFromCurrentInventory(mCarried.name);
    ClearCarriedItem();
  } else {
    DropCarriedItem();
  }
}

void cGame::DeleteCarriedItem() {
  if (!mCarried.carrying) return;
  mCarried.usedThisClick = true;
  if (mCarried.sourceCell != nullptr) RemoveFromCurrentInventory(mCarried.name);
  ClearCarriedItem();
}

void cGame::DeleteInventoryItem(const std::string& name) {
  if (mCarried.carrying && mCarried.name == name) {
    DeleteCarriedItem();
    return;
  }
  // Another item on the mouse goes back to its cell first, so its cell never
  // keeps the carried flag of an item that is no longer carried.
  DropCarriedItem();
  RemoveFromCurrentInventory(name);
}

void cGame::RemoveFromCurrentInventory(const std::string& name) { GetCurrentInventory()->RemoveItem(name); }

void cGame::ClearCarriedItem() {
  mCarried.carrying = false;
  if (mCarried.sprite != nullptr) mCarried.sprite->SetVisible(false);
  ShowSystemCursor(true);
  mCarried.sourceCell = nullptr;
  mCarried.object = nullptr;
  mCarried.name.clear();
  mCarried.offsetX = 0.0f;
  mCarried.offsetY = 0.0f;
  mCarried.mouseReplace = false;
  mCarried.notDrop = false;
  mCarried.customShow = false;
}

// Objects without _bISpy, and everything in the quest and anim modes, go to the quest inventory.
// An _bISpy object elsewhere is accepted only with _bChoose "1" in a mode from kInterfaceSpy to
// kInterfaceKeyItem; otherwise the result is false and nothing is added.
bool cGame::PutToInventory(const InventoryItem& item) {
  if (mCurrentModeIndex == kInterfaceQuest || mCurrentModeIndex == kInterfaceAnim || item.object == nullptr ||
      GetProperty(*item.object, "_bISpy").empty())
    return mModes[kInterfaceQuest]->AddItem(item);
  if (GetProperty(*item.object, "_bChoose") == "1" && mCurrentModeIndex >= kInterfaceSpy &&
      mCurrentModeIndex <= kInterfaceKeyItem)
    return mCurrentMode->AddItem(item);
  return false;
}

// The screen's own flights are the journal pages': the modes listen to
// theirs.
void cGame::OnFlyItemArrived(SceneFlyItem* item) {
  SceneObject* fly = FlyItemObject(item);
  if (fly == nullptr) return;
  SetBookNewPage(true);
  QueueForDeletion(*this, fly);
}

void cGame::RemoveLandedFlight(SceneObject* flyItem) { QueueForDeletion(*this, flyItem); }

}  // namespace Orvo
