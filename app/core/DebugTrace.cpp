/*
 * Passes text on as a narrow string, and skips the conversion while debug output is off.
 */
#include "app/core/DebugTrace.h"

#include "app/core/StringUtils.h"
#include "platform/DebugOutput.h"

namespace Orvo {

void DebugTraceText(const std::wstring& text) {
  if (!platform::DebugOutputEnabled()) return;
  platform::DebugOutput(WideToString(text).c_str());
}

}  // namespace Orvo
