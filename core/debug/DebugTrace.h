#pragma once

// printf-style diagnostics for developers (see platform/system/DebugOutput.h for
// where they go). No line end is added.

#include <string>
#include <string_view>

#include "core/util/Format.h"

namespace Orvo {

// Sends the text narrowed to Windows-1252; a text with characters the code
// page lacks goes out empty.
void DebugTraceText(const std::wstring& text);

template <typename... Args>
void DebugTrace(std::wstring_view format, const Args&... args) {
  DebugTraceText(FormatWide(format, args...));
}

}  // namespace Orvo
