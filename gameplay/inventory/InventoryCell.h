#pragma once

// One cell of the inventory strip: an item name with its pieces (collected,
// needed, in flight), its picture, help texts, the options the game screen
// reads while the item is carried, and its hover glow.

#include <cstdint>
#include <string>

namespace Orvo {

class ByteBuffer;
class MemoryImage;

struct InventoryCell {
  explicit InventoryCell(std::string cellName) : name(std::move(cellName)) {}

  // All pieces are there; a stack (needed < 0) while it holds one.
  bool IsComplete() const { return collected >= needed && (needed >= 0 || collected != 0); }
  // A stack that holds nothing.
  bool IsEmpty() const { return needed < 0 && collected == 0; }
  // The count drawn under the cell: the pieces of a stack, or "n / m" while
  // an item is incomplete; empty for a complete item.
  std::wstring PieceCountText() const;

  // The first piece's description; resolves the image, clears glow and mark.
  void Set(int32_t neededPieces, const std::string& imageIdText, const std::string& helpText, bool mouseReplaceFlag,
           bool notDropFlag, bool notFadeFlag, float offsetX, float offsetY, int32_t useCountValue, bool customShowFlag,
           int32_t countStartValue, const std::string& completeImageIdText, const std::string& incompleteHelpText);
  // The picture of the image id from the game's resource cache, or none.
  void ResolveImage();

  // The saved record: everything but the name, which the list writes first.
  void SaveRecord(ByteBuffer& buffer) const;
  // False when the record ends early; the cell may then be half read.
  bool LoadRecord(ByteBuffer& buffer);

  std::string name;
  int32_t collected = 0;
  int32_t needed = 1;
  std::string imageId;
  MemoryImage* image = nullptr;  // the resource cache's; not owned
  std::string helpTextId;
  std::string incompleteHelpTextId;
  bool mouseReplace = false;
  bool notDrop = false;
  bool notFade = false;
  bool hidden = false;
  float mouseOffsetX = 0.0f;
  float mouseOffsetY = 0.0f;
  int32_t inFlight = 0;
  bool carried = false;
  int32_t uses = 0;
  int32_t useCount = 1;
  int32_t glow = 0;
  bool customShow = true;
  int32_t countStart = 1;
  std::string completeImageId;
  bool itemMark = false;
};

}  // namespace Orvo
