// The cell's description from its first piece, its picture and its saved
// record in the inventory section of the progress file.
#include "gameplay/inventory/InventoryCell.h"

#include <cstring>

#include "core/util/Format.h"
#include "scene/services/GameLookups.h"
#include "scene/util/ByteBuffer.h"

namespace Orvo {
namespace {

// Keeps a cell's description and turns it into the progress file's record and back. Set takes the
// description with the first piece and looks the picture up at once, while a loaded record brings
// only the image id, so ResolveImage has to follow LoadRecord. The record has no tags or lengths
// of its own, so SaveRecord and LoadRecord must name the same fields in the same order. Floats
// travel as their bit patterns and flags as one byte.
void WriteFloat(ByteBuffer& buffer, float value) {
  int32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  buffer.WriteInt32(bits);
}

bool ReadFloat(ByteBuffer& buffer, float* value) {
  int32_t bits = 0;
  if (!buffer.ReadInt32(&bits)) return false;
  std::memcpy(value, &bits, sizeof bits);
  return true;
}

bool ReadFlag(ByteBuffer& buffer, bool* value) {
  uint8_t byte = 0;
  if (!buffer.ReadByte(&byte)) return false;
  *value = byte != 0;
  return true;
}

}  // namespace

// Describes the item only: the collected, flying and used counts and the hidden and carried flags
// keep their values.
void InventoryCell::Set(int32_t neededPieces, const std::string& imageIdText, const std::string& helpText,
                        bool mouseReplaceFlag, bool notDropFlag, bool notFadeFlag, float offsetX, float offsetY,
                        int32_t useCountValue, bool customShowFlag, int32_t countStartValue,
                        const std::string& completeImageIdText, const std::string& incompleteHelpText) {
  needed = neededPieces;
  imageId = imageIdText;
  helpTextId = helpText;
  mouseReplace = mouseReplaceFlag;
  notDrop = notDropFlag;
  notFade = notFadeFlag;
  mouseOffsetX = offsetX;
  mouseOffsetY = offsetY;
  useCount = useCountValue;
  customShow = customShowFlag;
  countStart = countStartValue;
  completeImageId = completeImageIdText;
  incompleteHelpTextId = incompleteHelpText;
  // Needs the new imageId, so it comes after the assignments.
  ResolveImage();
  glow = 0;
  itemMark = false;
}

std::wstring InventoryCell::PieceCountText() const {
  // The start value is the number shown for the first piece: start 1 with 3 collected shows 3,
  // start 0 shows 2. The sum is made in 64 bits so that it cannot overflow.
  const int64_t shown = int64_t{countStart} + collected - 1;
  if (needed < 0) return FormatWide(L"%d", shown);
  // With start 1, 2 collected and 5 needed the numbers are 2 and 5; both sides shift alike with
  // the start.
  if (collected < needed) return FormatWide(L"%d / %d", shown, int64_t{countStart} + needed - 1);
  return std::wstring();
}

void InventoryCell::ResolveImage() { image = imageId.empty() ? nullptr : GetGameImage(imageId); }

// Glow, hidden and carried are passing states and stay out of the record, so a loaded cell starts
// with their defaults.
void InventoryCell::SaveRecord(ByteBuffer& buffer) const {
  // Pieces still flying count as arrived: a loaded game has them.
  buffer.WriteInt32(collected + inFlight);
  buffer.WriteInt32(needed);
  buffer.WriteString(imageId);
  buffer.WriteString(helpTextId);
  buffer.WriteByte(mouseReplace ? 1 : 0);
  buffer.WriteByte(notDrop ? 1 : 0);
  buffer.WriteByte(notFade ? 1 : 0);
  WriteFloat(buffer, mouseOffsetX);
  WriteFloat(buffer, mouseOffsetY);
  buffer.WriteInt32(uses);
  buffer.WriteInt32(useCount);
  buffer.WriteByte(customShow ? 1 : 0);
  buffer.WriteInt32(countStart);
  buffer.WriteString(completeImageId);
  buffer.WriteByte(itemMark ? 1 : 0);
}

bool InventoryCell::LoadRecord(ByteBuffer& buffer) {
  // The chain reads left to right and stops at the first failure; the fields before it are already
  // overwritten.
  return buffer.ReadInt32(&collected) && buffer.ReadInt32(&needed) && buffer.ReadString(&imageId) &&
         buffer.ReadString(&helpTextId) && ReadFlag(buffer, &mouseReplace) && ReadFlag(buffer, &notDrop) &&
         ReadFlag(buffer, &notFade) && ReadFloat(buffer, &mouseOffsetX) && ReadFloat(buffer, &mouseOffsetY) &&
         buffer.ReadInt32(&uses) && buffer.ReadInt32(&useCount) && ReadFlag(buffer, &customShow) &&
         buffer.ReadInt32(&countStart) && buffer.ReadString(&completeImageId) && ReadFlag(buffer, &itemMark);
}

}  // namespace Orvo
