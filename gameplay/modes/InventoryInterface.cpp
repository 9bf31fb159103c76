// The INT_QUEST mode: activation, clicks on the panel (take, return and
// combine items), help texts, arrows, hover glow, found items flying to
// their cells and their arrival, the item mark and the saved cells.
#include "gameplay/modes/InventoryInterface.h"

#include <algorithm>
#include <utility>

#include "gameplay/inventory/InventoryHost.h"
#include "gameplay/inventory/SceneInventory.h"
#include "gameplay/modes/PlayModeHost.h"
#include "scene/host/AnimationCore.h"
#include "scene/script/SceneEvent.h"
#include "scene/services/GameLookups.h"
#include "sceneobjects/game/SceneFlyItem.h"

namespace Orvo {

namespace {

// The game screen answers for the inventory when it implements the host.
InventoryHost* GameInventoryHost(PlayModeHost* game) { return dynamic_cast<InventoryHost*>(game); }

}  // namespace

// The panel is bound through a dynamic_cast, so an InventoryArea of another type counts as absent,
// just like a missing one. Every pointer bound here may be null, and the methods test them before
// use.
cInventoryInterface::cInventoryInterface(PlayModeHost* game, int32_t modeIndex, std::string typeName)
    : cInterface(game, modeIndex, std::move(typeName)) {
  mPanel = dynamic_cast<SceneInventory*>(BindInterfaceObject("InventoryArea"));
  mLeftArrow = BindInterfaceObject("arrowLeft");
  mRightArrow = BindInterfaceObject("arrowRight");
  mRightText = BindInterfaceObject("right_text");
  mCentreText = BindInterfaceObject("center_text");
}

cInventoryInterface::~cInventoryInterface() {
  // The panel holds pointers to this mode and to mCells, which end with it. The owner test leaves
  // the panel alone when something else has taken it over since.
  if (mPanel != nullptr && mPanel->GetOwner() == this) mPanel->SetOwner(nullptr, nullptr);
}

InventoryHost* cInventoryInterface::Host() const {
  return mInventoryHost != nullptr ? mInventoryHost : GameInventoryHost(GetGame());
}

int32_t cInventoryInterface::SlotCount() const { return mPanel != nullptr ? mPanel->GetSlotCount() : 7; }

ScenePoint cInventoryInterface::ToInterfaceRoot(const ScenePoint& world) const {
  AnimationCore* host = GetGame() != nullptr ? GetGame()->GetInterfaceHost() : nullptr;
  SceneObject* root = host != nullptr ? host->GetRoot() : nullptr;
  return root != nullptr ? root->WorldToLocal(world) : world;
}

void cInventoryInterface::Activate(const std::string& param1, const std::string& param2, const std::string& param3,
                                   const std::string& phase) {
  cInterface::Activate(param1, param2, param3, phase);
  if (mPanel != nullptr) {
    mPanel->SetOwner(this, &mCells);
    mPanel->SetVisible(true);
  }
  LayoutCells(false);
  if (mRightText != nullptr) mRightText->SetVisible(false);
  if (mCentreText != nullptr) mCentreText->SetVisible(false);
}

void cInventoryInterface::Deactivate() {
  if (mPanel != nullptr) mPanel->SetVisible(false);
  if (mLeftArrow != nullptr) mLeftArrow->SetVisible(false);
  if (mRightArrow != nullptr) mRightArrow->SetVisible(false);
}

void cInventoryInterface::LayoutCells(bool /*flag*/) {
  const int32_t count = mCells.GetCount();
  const int32_t slots = SlotCount();
  const int32_t first = mCells.GetFirstVisible();
  // With 10 cells and 7 slots, first 0 shows only the right arrow, since 0 + 7 < 10, and first 3
  // only the left. With 7 cells or fewer neither shows, whatever first is.
  const bool scrolls = count > slots;
  if (mLeftArrow != nullptr) mLeftArrow->SetVisible(scrolls && first > 0);
  if (mRightArrow != nullptr) mRightArrow->SetVisible(scrolls && first + slots < count);
  if (mPanel != nullptr) mPanel->SetScrollTarget(first);
}

// A press on a cell takes its item, puts back the carried one or tries to combine the two; a press
// that hits neither a cell nor a visible arrow drops what is carried.
void cInventoryInterface::ClickAt(const ScenePoint& point) {
  PlayModeHost* game = GetGame();
  InventoryHost* host = Host();
  if (game == nullptr || host == nullptr) return;
  if (mPanel != nullptr && mPanel->ContainsPoint(point)) {
    InventoryCell* cell = mPanel->CellAt(point);
    if (cell != nullptr) {
      // A hidden cell swallows the press: nothing is taken, and the carried item stays carried.
      if (cell->hidden) return;
      const std::string carried = game->GetCarriedItemName();
      if (carried.empty()) {
        host->TakeItemFromCell(cell);
        return;
      }
      if (cell->carried) {
        game->DropCarriedItem();
        return;
      }
      AnimationCore* interfaceHost = game->GetInterfaceHost();
      SceneObject* root = interfaceHost != nullptr ? interfaceHost->GetRoot() : nullptr;
      if (game->GetLocationRoot() != nullptr && root != nullptr) {
        SceneEvent combination(EVENT_COMBINATION, cell->name, carried);
        // The event holds the clicked cell's name first and the carried name second. A nonzero
        // result means the pair was handled, and the host is then told to use the carried item.
        if (root->DispatchEvent(combination, false) != 0) {
          host->UseCarriedItem();
          return;
        }
      }
      // Not a combination: the carried item goes back and this one is taken.
      host->TakeItemFromCell(cell);
      return;
    }
  } else {
    for (SceneObject* arrow : {mLeftArrow, mRightArrow}) {
      // The arrows' buttons take their own presses.
      if (arrow != nullptr && arrow->IsEffectivelyVisible() && arrow->GetWorldQuad().Contains(point)) return;
    }
  }
  game->DropCarriedItem();
}

void cInventoryInterface::GetHelpAt(const ScenePoint& point, std::string* helpTextId) {
  if (mPanel == nullptr) return;
  // Help and hover share this query: the cell found here becomes mHoveredCell, which Tick then
  // brightens. A point that hits no cell clears it, even if ItemAt still finds an item whose
  // incomplete help text applies.
  if (InventoryCell* cell = mPanel->CellAt(point)) {
    if (cell->hidden) return;
    mHoveredCell = cell;
    if (helpTextId != nullptr) *helpTextId = cell->helpTextId;
    return;
  }
  if (InventoryCell* item = mPanel->ItemAt(point)) {
    if (helpTextId != nullptr) *helpTextId = item->incompleteHelpTextId;
  }
  mHoveredCell = nullptr;
}

void cInventoryInterface::Tick() {
  for (const std::unique_ptr<InventoryCell>& cell : mCells.GetCells()) {
    if (cell.get() == mHoveredCell) {
      // Glow moves by 10 a tick and stays within 0 .. 200, so a full rise or fall takes 20 ticks.
      cell->glow = std::min(cell->glow + 10, 200);
    } else {
      cell->glow = std::max(cell->glow - 10, 0);
    }
  }
}

void cInventoryInterface::OnPanelButton(const std::string& buttonName) {
  int32_t first = mCells.GetFirstVisible();
  if (buttonName == "arrowLeft") {
    --first;
  } else if (buttonName == "arrowRight") {
    ++first;
  } else {
    return;
  }
  // The value may be one step out of range here, such as -1 from the left arrow at the start, so
  // the clamp has to follow before the layout reads it.
  mCells.SetFirstVisible(first);
  mCells.ClampFirstVisible(SlotCount());
  LayoutCells(false);
}

void cInventoryInterface::RemoveItem(const std::string& name) {
  InventoryCell* cell = mCells.FindCell(name);
  if (cell == nullptr) return;
  // The hover pointer is cleared before the cell goes, since it doesn't own the cell and would
  // otherwise point at a removed one.
  if (cell == mHoveredCell) mHoveredCell = nullptr;
  mCells.RemoveCell(name);
  mCells.ClampFirstVisible(SlotCount());
  LayoutCells(false);
}

void cInventoryInterface::ShowItem(const std::string& name, bool show) {
  // Only the flag changes: the cell stays in mCells with its counts, and ClickAt and GetHelpAt
  // pass over it while it is hidden.
  if (InventoryCell* cell = mCells.FindCell(name)) cell->hidden = !show;
}

void cInventoryInterface::AfterLoad() {
  for (const std::unique_ptr<InventoryCell>& cell : mCells.GetCells()) cell->ResolveImage();
}

bool cInventoryInterface::AddItem(const InventoryItem& item) {
  if (GetGame() != nullptr) GetGame()->PlayModeSound("SOUND_ITEMTAKE");
  const bool added = AddItemFly(GetModeIndex() == 2 ? "fly_to_pare" : "fly_to_inv", item, *this);
  // With "not fade" the object stays until the scripts hide it.
  if (item.object != nullptr && !item.notFade) item.object->SetVisible(false);
  return added;
}

bool cInventoryInterface::AddItemFly(const std::string& flyType, const InventoryItem& item, InterListener& arrivals) {
  InventoryCell* cell = mCells.GetOrCreateCell(item.name);
  // The cell's description is written anew until a first piece has landed; after that, later
  // pieces keep the one in place.
  if (cell->collected == 0) {
    cell->Set(item.pieceCount, item.image, item.helpTextId, item.mouseReplace, item.notDrop, item.notFade,
              item.mouseOffsetX, item.mouseOffsetY, item.useCount, item.customShow, item.countStart, item.completeImage,
              item.incompleteHelpTextId);
  }
  // A complete cell refuses more: with needed 3 and collected 3 nothing is launched. A needed of 0
  // sets no limit.
  if (cell->needed > 0 && cell->collected >= cell->needed) return false;
  ++cell->inFlight;

  PlayModeHost* game = GetGame();
  AnimationCore* interfaceHost = game != nullptr ? game->GetInterfaceHost() : nullptr;
  SceneObject* root = interfaceHost != nullptr ? interfaceHost->GetRoot() : nullptr;
  if (root != nullptr) {
    const std::string preview = item.previewImage.empty() ? item.image : item.previewImage;
    GetGameImage(preview);
    auto* fly = dynamic_cast<SceneFlyItem*>(
        interfaceHost->CreateObject("fly_item", game->MakeUniqueName("fly_item" + item.name), root, false, nullptr));
    if (fly != nullptr) {
      fly->SetTexture(!item.flyImage.empty() ? item.flyImage : preview);
      fly->SetListenerTree(interfaceHost);
      fly->SetInterListenerTree(&arrivals);
      fly->SetProperty("type", flyType);
      // OnFlyItemArrived reads this name back on landing and passes it to ItemArrived, which finds
      // the cell by it.
      fly->SetProperty("inv_id", item.name);
      ScenePoint target;
      // The target is computed before ScrollToCell moves the panel, so a cell outside the visible
      // range gets the last slot as its target.
      CellPosition(cell, &target);
      const ScenePoint start = ToInterfaceRoot(ScenePoint(item.startX, item.startY));
      SceneQuad area{};
      if (SceneObject* previewArea = interfaceHost->FindObjectUnder("item_preview", nullptr)) {
        area = previewArea->GetQuadInSpaceOf(*root);
      }
      fly->LaunchWithRays(start, target, area);
      fly->PostLoadTree();
    }
  }
  ScrollToCell(cell);
  return true;
}

void cInventoryInterface::ScrollToCell(const InventoryCell* cell) {
  // Besides scrolling, this adds one to the host's flight count. ItemArrived takes it off again,
  // so each call must be matched by one arrival.
  if (InventoryHost* host = Host()) host->CountInventoryFlight(1);
  mCells.ScrollToIndex(mCells.IndexOfCell(cell), SlotCount());
  LayoutCells(false);
}

void cInventoryInterface::ItemArrived(const std::string& inventoryId) {
  InventoryHost* host = Host();
  // The count is lowered before the cell lookup, so a flight whose cell was removed in the
  // meantime is still balanced.
  if (host != nullptr) host->CountInventoryFlight(-1);
  InventoryCell* cell = mCells.FindCell(inventoryId);
  if (cell == nullptr) return;
  --cell->inFlight;
  ++cell->collected;
  LayoutCells(false);
  // Only items of several pieces get the burst and the sound, and the equality ties them to the
  // completing piece: with needed 3, the third arrival.
  if (cell->needed > 1 && cell->collected == cell->needed) {
    ScenePoint position;
    if (host != nullptr && CellPosition(cell, &position)) host->PlayItemBurst(position.mX, position.mY);
    if (GetGame() != nullptr) GetGame()->PlayModeSound("SOUND_MERGEITEMS");
    if (!cell->completeImageId.empty()) {
      cell->imageId = cell->completeImageId;
      cell->ResolveImage();
    }
  }
  if (inventoryId == "loc1_1_stick" && host != nullptr) {
    host->SetTutorial("tut01", false);
    host->SetItemMark("loc1_1_stick");
  }
}

bool cInventoryInterface::CellPosition(const InventoryCell* cell, ScenePoint* point) const {
  if (mPanel == nullptr) return false;
  const int32_t index = mCells.IndexOfCell(cell);
  const int32_t first = mCells.GetFirstVisible();
  const int32_t slots = SlotCount();
  // With first 0 and 7 slots, index 4 maps to slot 4, while index 9 is out of view and maps to
  // slot 6, the last one.
  const int32_t slot = index >= first && index < first + slots ? index - first : slots - 1;
  *point = ToInterfaceRoot(mPanel->SlotCentre(slot));
  return true;
}

void cInventoryInterface::ShowItemMark(InventoryCell* cell) {
  AnimationCore* host = GetGame() != nullptr ? GetGame()->GetInterfaceHost() : nullptr;
  SceneObject* mark = host != nullptr ? host->FindObjectUnder("item_mark", nullptr) : nullptr;
  if (mark == nullptr || cell == nullptr) return;
  ScenePoint position;
  if (!CellPosition(cell, &position)) return;
  // The shift is made in the root's space, so the root's own transform applies to it too.
  position.mY -= 40.0f;
  // The slot centre is in the root's space; the mark is placed in its parent's.
  SceneObject* root = host->GetRoot();
  ScenePoint world = root != nullptr ? ScenePoint(root->mWorldMatrix.TransformPoint(position)) : position;
  mark->PlaceAt(mark->mParent != nullptr ? mark->mParent->WorldToLocal(world) : world);
  cell->itemMark = true;
  mark->SetVisible(true);
  mark->PlayAnimationTree(true);
}

void cInventoryInterface::HideItemMark() {
  AnimationCore* host = GetGame() != nullptr ? GetGame()->GetInterfaceHost() : nullptr;
  SceneObject* mark = host != nullptr ? host->FindObjectUnder("item_mark", nullptr) : nullptr;
  if (mark == nullptr) return;
  mark->StopAnimationTree(true);
  mark->SetVisible(false);
}

bool cInventoryInterface::Load(ByteBuffer& buffer) {
  if (!mCells.Load(buffer)) return false;
  // The hovered cell dates from before the loading, so it is forgotten. Images wait for AfterLoad,
  // which resolves them cell by cell.
  mHoveredCell = nullptr;
  LayoutCells(false);
  return true;
}

}  // namespace Orvo
