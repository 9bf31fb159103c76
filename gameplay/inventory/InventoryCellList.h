#pragma once

// The cells of one inventory mode, in the order their first pieces came, with
// the index of the leftmost cell the panel shows, and their section of the
// progress file: first visible, the count, then per cell its name and record.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/inventory/InventoryCell.h"

namespace Orvo {

class ByteBuffer;

class InventoryCellList {
 public:
  using Cells = std::vector<std::unique_ptr<InventoryCell>>;

  // Null when no cell has exactly that name.
  InventoryCell* FindCell(const std::string& name) const;
  InventoryCell* GetOrCreateCell(const std::string& name);
  // -1 when the cell is not in the list.
  int32_t IndexOfCell(const InventoryCell* cell) const;
  InventoryCell* CellAt(int32_t index) const;
  // Deletes the first cell of the name; false when there is none.
  bool RemoveCell(const std::string& name);
  void ClearCells() { mCells.clear(); }

  int32_t GetCount() const { return static_cast<int32_t>(mCells.size()); }
  const Cells& GetCells() const { return mCells; }
  int32_t GetFirstVisible() const { return mFirstVisible; }
  void SetFirstVisible(int32_t index) { mFirstVisible = index; }
  // Keeps the last slot filled: at most count - slots, at least 0.
  void ClampFirstVisible(int32_t slotCount);
  // Brings the cell into view, moving the strip as little as the panel does.
  void ScrollToIndex(int32_t index, int32_t slotCount);

  void Save(ByteBuffer& buffer) const;
  // Replaces the cells by the section's and resolves their images. False
  // (and nothing changed) when the section is short or holds counts no
  // saved game can have.
  bool Load(ByteBuffer& buffer);
  // Reads a section without touching any list or image: the check a whole
  // progress file passes before anything of it is used.
  static bool ReadSection(ByteBuffer& buffer, int32_t* firstVisible, Cells* cells);

 private:
  Cells mCells;
  int32_t mFirstVisible = 0;
};

}  // namespace Orvo
