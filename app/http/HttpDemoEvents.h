#pragma once

// The transfer-result event of the demo stream, for the application object's
// TransferDemoLink: a command (kind bit 0) with the 5-bit code 17, then the
// transfer id (32 bits), the result (a byte) and the content (a string,
// empty while the result is "in progress"). The event's time field is the
// application's to write before and to read with the event header.

#include <cstdint>
#include <string>

#include "core/util/BitBuffer.h"

namespace Orvo {

inline constexpr int kDemoCommandTransferResult = 17;

// Writes kind, code and payload.
void WriteTransferResultEvent(Buffer& demo, std::int32_t transferId, std::int32_t result,
                              const std::string& content);

// The pending event's header has been read and it is command 17: reads the
// payload when it belongs to transferId and returns true; otherwise puts the
// read position back so that the event stays for its own transfer. A payload
// whose text reaches past the stream stays in place as well.
bool ReadTransferResultPayload(Buffer& demo, std::int32_t transferId, std::int32_t& result,
                               std::string& content);

}  // namespace Orvo
