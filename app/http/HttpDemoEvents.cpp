/*
 * Writes one transfer result into the demo stream and reads it back, field for field in the same
 * order. The reader changes its outputs only once the whole payload has been read for the asked
 * transfer.
 */
#include "app/http/HttpDemoEvents.h"

#include <utility>

#include "app/demo/DemoEvents.h"
#include "app/http/HttpTransfer.h"

namespace Orvo {

void WriteTransferResultEvent(Buffer& demo, std::int32_t transferId, std::int32_t result,
                              const std::string& content) {
  demo.WriteBits(0, 1);
  demo.WriteBits(kDemoCommandTransferResult, 5);
  demo.WriteLong(static_cast<std::uint32_t>(transferId));
  // Only the low 8 bits travel, so a code must lie in 0 to 255: 300 would be written as 44.
  demo.WriteByte(static_cast<std::uint8_t>(result));
  demo.WriteString(result == kHttpInProgress ? std::string() : content);
}

bool ReadTransferResultPayload(Buffer& demo, std::int32_t transferId, std::int32_t& result,
                               std::string& content) {
  // The 5 bytes asked for below are the 32-bit id and the result byte.
  const std::int32_t position = demo.mReadBitPos;
  std::string text;
  // A payload cut short stays in place too; the player then finds the stream broken there.
  if (DemoBytesLeft(demo) < 5 || demo.ReadLong() != transferId) {
    demo.mReadBitPos = position;
    return false;
  }
  const std::int32_t state = demo.ReadByte();
  if (!ReadCheckedDemoString(demo, text)) {
    demo.mReadBitPos = position;
    return false;
  }
  result = state;
  content = std::move(text);
  return true;
}

}  // namespace Orvo
