// The inventory panel's layout, the cell under a point and the smooth
// scroll of its row of cells.
#include "gameplay/inventory/SceneInventory.h"

#include <algorithm>
#include <cmath>

#include "gameplay/inventory/InventoryCellList.h"
#include "scene/factory/ObjectFactory.h"

namespace Orvo {
namespace {

// Lays out a row of equal cells across the panel, finds the cell under a point and slides the row
// towards a target. OnLoaded measures the quad and fixes the cell width, on which hit tests,
// scrolling and drawing all depend. Points are brought into the panel's own space, whose origin is
// its centre, and then onto the strip by adding half the width and the scroll position.
// SetScrollTarget chooses a step and Update applies it until the target is reached.
float Sign(float value) { return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f); }

}  // namespace

SceneInventory::SceneInventory(AnimationCore* owner, bool init) : ScenePolygon(owner, false) {
  if (init) InitObject();
}

SceneInventory::~SceneInventory() = default;

void SceneInventory::SetOwner(cInventoryInterface* owner, InventoryCellList* cells) {
  mInventoryOwner = owner;
  mCells = cells;
}

float SceneInventory::PanelWidth() const { return mPanelQuad.mCorners[1].mX - mPanelQuad.mCorners[0].mX; }
float SceneInventory::PanelHeight() const { return mPanelQuad.mCorners[3].mY - mPanelQuad.mCorners[0].mY; }

void SceneInventory::OnLoaded() {
  mPanelQuad = GetLocalQuad();
  mSlotCount = GetIntProperty("_iInventoryCellNum", mSlotCount);
  // A row of no slots has no cell width; it is one slot wide instead.
  if (mSlotCount < 1) mSlotCount = 1;
  mGap = static_cast<float>(GetIntProperty("_iInventoryGap", static_cast<int32_t>(mGap)));
  // A width of 700 with 7 slots and a gap of 10 gives 640 / 7, rounded down to 91; the 3 units
  // left over stay at the right end.
  mCellWidth = std::floor((PanelWidth() - static_cast<float>(mSlotCount - 1) * mGap) / static_cast<float>(mSlotCount));
  mCellQuad.SetCentered(mCellWidth, PanelHeight());
}

bool SceneInventory::ContainsPoint(const ScenePoint& screenPoint) const {
  return mPanelQuad.Contains(WorldToLocal(screenPoint));
}

InventoryCell* SceneInventory::CellUnder(const ScenePoint& screenPoint, int32_t* cellIndex) const {
  if (mCells == nullptr || !HasCells()) return nullptr;
  const ScenePoint local = WorldToLocal(screenPoint);
  if (!mPanelQuad.Contains(local)) return nullptr;
  const float pitch = mCellWidth + mGap;
  const float strip = local.mX + PanelWidth() / 2.0f + mScrollPosition;
  const float slot = std::floor(strip / pitch);
  // Tested as a float, before the conversion to an integer, which is undefined for values out of
  // range. The negated form also turns away a NaN.
  if (!(slot >= 0.0f) || slot >= static_cast<float>(mCells->GetCount())) return nullptr;
  const int32_t index = static_cast<int32_t>(slot);
  // Inside the gap after the cell.
  if (strip - static_cast<float>(index) * pitch - mCellWidth > 0.0f) return nullptr;
  // With cells 91 wide and a gap of 10, strip position 250 is 48 into cell 2, while 195 is 94 into
  // cell 1 and so in its gap.
  if (cellIndex != nullptr) *cellIndex = index;
  return mCells->CellAt(index);
}

bool SceneInventory::CellBoundsAt(const ScenePoint& screenPoint, ScenePoint* min, ScenePoint* max) const {
  int32_t index = 0;
  if (CellUnder(screenPoint, &index) == nullptr) return false;
  // The reverse of the strip formula in CellUnder. The slot is not cut at the panel's edges, so a
  // half scrolled cell reports its full width.
  const float left = (mCellWidth + mGap) * static_cast<float>(index) - PanelWidth() / 2.0f - mScrollPosition;
  const float top = mPanelQuad.mCorners[0].mY;
  const float bottom = mPanelQuad.mCorners[3].mY;
  const FloatPoint corners[] = {{left, top}, {left + mCellWidth, top}, {left + mCellWidth, bottom}, {left, bottom}};
  *min = *max = mWorldMatrix.TransformPoint(corners[0]);
  // All four corners are needed, since a turned panel can have its extremes at any of them.
  for (const FloatPoint& corner : corners) {
    const ScenePoint p = mWorldMatrix.TransformPoint(corner);
    min->mX = std::min(min->mX, p.mX);
    min->mY = std::min(min->mY, p.mY);
    max->mX = std::max(max->mX, p.mX);
    max->mY = std::max(max->mY, p.mY);
  }
  return true;
}

InventoryCell* SceneInventory::CellAt(const ScenePoint& screenPoint) const {
  InventoryCell* cell = CellUnder(screenPoint);
  return cell != nullptr && cell->IsComplete() ? cell : nullptr;
}

// Also finds incomplete items, which CellAt refuses.
InventoryCell* SceneInventory::ItemAt(const ScenePoint& screenPoint) const {
  InventoryCell* cell = CellUnder(screenPoint);
  return cell != nullptr && !cell->IsEmpty() ? cell : nullptr;
}

void SceneInventory::SetScrollTarget(int32_t index) {
  mScrollTarget = (mCellWidth + mGap) * static_cast<float>(index);
  const float distance = mScrollTarget - mScrollPosition;
  if (std::fabs(distance) < 1.0f) {
    mScrollStep = distance;
    return;
  }
  // Far targets get a fiftieth of the distance, so 303 units go in steps of 6.06 over about 50
  // updates; from 50 units down the step is 1.
  const float wanted = std::fabs(distance) > 50.0f ? distance * 0.02f : Sign(distance);
  // A faster step in the same direction is kept, so that repeated calls during a scroll do not
  // slow it down.
  const bool keep = Sign(mScrollStep) == Sign(wanted) && std::fabs(mScrollStep) >= std::fabs(wanted);
  if (!keep) mScrollStep = wanted;
}

void SceneInventory::Update(float dt) {
  ScenePolygon::Update(dt);
  // The signs differ when the step would reach or pass the target: from 302 to a target of 303 a
  // step of 6.06 would overshoot, so the row snaps there and stops. The step counts per update and
  // ignores dt.
  if (Sign(mScrollTarget - mScrollPosition) == Sign(mScrollTarget - (mScrollPosition + mScrollStep))) {
    mScrollPosition += mScrollStep;
  } else {
    mScrollPosition = mScrollTarget;
    mScrollStep = 0.0f;
  }
}

ScenePoint SceneInventory::SlotCentre(int32_t slot) const {
  // Counts slots from the panel's left edge, so the scroll position plays no part.
  const float x = (mCellWidth + mGap) * static_cast<float>(slot) + mCellWidth / 2.0f - PanelWidth() / 2.0f;
  return mWorldMatrix.TransformPoint(FloatPoint{x, 0.0f});
}

void RegisterInventoryObjectClass() { RegisterSceneObjectMaker(kTypeInventory, &MakeSceneObject<SceneInventory>); }

}  // namespace Orvo
