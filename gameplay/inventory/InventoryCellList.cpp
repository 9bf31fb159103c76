// Finding, adding and removing cells, the strip's scroll index, and the
// inventory section of the progress file.
#include "gameplay/inventory/InventoryCellList.h"

#include <algorithm>

#include "scene/util/ByteBuffer.h"

namespace Orvo {
namespace {

// Bytes of a cell record with empty strings: the least a cell can take.
constexpr int32_t kSmallestCellRecord = 49;
// Piece counts beyond this come from no game; they are refused so that the
// counts' arithmetic never overflows.
constexpr int32_t kMostPieces = 1 << 24;

// Limits are inclusive, 16777216 either way. Needed may be negative because that marks a stack,
// but a collected count may not.
bool PlausibleCell(const InventoryCell& cell) {
  return cell.collected >= 0 && cell.collected <= kMostPieces && cell.needed >= -kMostPieces &&
         cell.needed <= kMostPieces && cell.countStart >= -kMostPieces && cell.countStart <= kMostPieces;
}

}  // namespace

// The pointer stays good while other cells are added, since each cell has its own allocation.
// Removing the cell, clearing the list or a successful Load ends it.
InventoryCell* InventoryCellList::FindCell(const std::string& name) const {
  for (const std::unique_ptr<InventoryCell>& cell : mCells) {
    if (cell->name == name) return cell.get();
  }
  return nullptr;
}

InventoryCell* InventoryCellList::GetOrCreateCell(const std::string& name) {
  if (InventoryCell* cell = FindCell(name)) return cell;
  // A new cell goes to the end, which keeps the order of arrival; it has only its name and the
  // defaults until Set is called.
  mCells.push_back(std::make_unique<InventoryCell>(name));
  return mCells.back().get();
}

int32_t InventoryCellList::IndexOfCell(const InventoryCell* cell) const {
  for (size_t i = 0; i < mCells.size(); ++i) {
    if (mCells[i].get() == cell) return static_cast<int32_t>(i);
  }
  return -1;
}

InventoryCell* InventoryCellList::CellAt(int32_t index) const {
  return index >= 0 && index < GetCount() ? mCells[static_cast<size_t>(index)].get() : nullptr;
}

// The first visible index is left alone, so it can point too far right until ClampFirstVisible is
// called.
bool InventoryCellList::RemoveCell(const std::string& name) {
  for (auto it = mCells.begin(); it != mCells.end(); ++it) {
    if ((*it)->name == name) {
      mCells.erase(it);
      return true;
    }
  }
  return false;
}

void InventoryCellList::ClampFirstVisible(int32_t slotCount) {
  // With 10 cells and 7 slots an index of 5 becomes 3; with 4 cells it becomes -3, which the next
  // line raises to 0.
  if (mFirstVisible + slotCount >= GetCount()) mFirstVisible = GetCount() - slotCount;
  mFirstVisible = std::max(mFirstVisible, 0);
}

void InventoryCellList::ScrollToIndex(int32_t index, int32_t slotCount) {
  const int32_t count = GetCount();
  if (index >= mFirstVisible + slotCount) {
    // With 10 cells, 7 slots and the strip at 0, index 8 gives 2, so cells 2 to 8 show and the
    // wanted one is rightmost.
    mFirstVisible = index + 1 < count ? index - slotCount + 1 : count - slotCount;
  } else if (index < mFirstVisible) {
    // Going left the cell becomes the leftmost, unless that would leave slots empty at the end:
    // with 10 cells and 7 slots, index 5 gives 3.
    mFirstVisible = index + slotCount >= count ? count - slotCount : index;
  }
  mFirstVisible = std::max(mFirstVisible, 0);
}

void InventoryCellList::Save(ByteBuffer& buffer) const {
  buffer.WriteInt32(mFirstVisible);
  buffer.WriteInt32(GetCount());
  for (const std::unique_ptr<InventoryCell>& cell : mCells) {
    buffer.WriteString(cell->name);
    cell->SaveRecord(buffer);
  }
}

bool InventoryCellList::ReadSection(ByteBuffer& buffer, int32_t* firstVisible, Cells* cells) {
  int32_t count = 0;
  // The smallest record is 28 bytes of numbers, 5 of flags and 16 for four empty strings, the name
  // included; a field added to SaveRecord changes that sum.
  if (!buffer.ReadInt32(firstVisible) || !buffer.ReadCount(&count, kSmallestCellRecord)) return false;
  if (*firstVisible < 0 || *firstVisible > count) return false;
  cells->clear();
  for (int32_t i = 0; i < count; ++i) {
    std::string name;
    if (!buffer.ReadString(&name)) return false;
    auto cell = std::make_unique<InventoryCell>(name);
    // On failure the output holds the cells read so far, so callers must drop it.
    if (!cell->LoadRecord(buffer) || !PlausibleCell(*cell)) return false;
    cells->push_back(std::move(cell));
  }
  return true;
}

bool InventoryCellList::Load(ByteBuffer& buffer) {
  int32_t firstVisible = 0;
  Cells cells;
  if (!ReadSection(buffer, &firstVisible, &cells)) return false;
  // Pictures are looked up only once the whole section has been accepted.
  for (const std::unique_ptr<InventoryCell>& cell : cells) cell->ResolveImage();
  mCells = std::move(cells);
  mFirstVisible = firstVisible;
  return true;
}

}  // namespace Orvo
