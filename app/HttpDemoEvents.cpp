/*
 * Writes HTTP transfer results into a demo and reads them back; reading starts at the transfer id,
 * after the six header bits.
 */
#include "app/HttpDemoEvents.h"

#include "app/HttpTransfer.h"

namespace Orvo {

void WriteTransferResultEvent(Buffer& demo, std::int32_t transferId, std::int32_t result,
                              const std::string& content) {
  demo.WriteBits(0, 1);
  demo.WriteBits(kDemoCommandTransferResult, 5);
  demo.WriteLong(static_cast<std::uint32_t>(transferId));
  demo.WriteByte(static_cast<std::uint8_t>(result));
  // The reader expects a string even for unfinished transfers.
  demo.WriteString(result == kHttpInProgress ? std::string() : content);
}

bool ReadTransferResultPayload(Buffer& demo, std::int32_t transferId, std::int32_t& result,
                               std::string& content) {
  const std::int32_t position = demo.mReadBitPos;
  if (demo.ReadLong() != transferId) {
    // Another transfer's record stays unread, and the outputs keep their values.
    demo.mReadBitPos = position;
    return false;
  }
  result = demo.ReadByte();
  content = demo.ReadString();
  return true;
}

}  // namespace Orvo
