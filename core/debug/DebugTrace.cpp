/*
 * Narrows wide diagnostic text for the platform's debug output, doing no conversion while that
 * output is off.
 */
#include "core/debug/DebugTrace.h"

#include "core/util/StringUtils.h"
#include "platform/system/DebugOutput.h"

namespace Orvo {

void DebugTraceText(const std::wstring& text) {
  if (!platform::DebugOutputEnabled()) return;
  platform::DebugOutput(WideToString(text).c_str());
}

}  // namespace Orvo
