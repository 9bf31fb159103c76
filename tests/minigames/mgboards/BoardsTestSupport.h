#pragma once

// What the board games' tests share: a debug console to read the games'
// log lines from, installed for the test's length.

#include <gtest/gtest.h>

#include <string>

#include "core/util/StringUtils.h"
#include "scene/util/DebugConsole.h"

namespace Orvo::mgtest {

class LoggedLines {
 public:
  LoggedLines() { gDebugConsole = &mConsole; }
  ~LoggedLines() { gDebugConsole = nullptr; }
  LoggedLines(const LoggedLines&) = delete;
  LoggedLines& operator=(const LoggedLines&) = delete;

  bool Contains(const std::string& part) const {
    for (const DebugConsoleLine& line : mConsole.GetLines())
      if (WideToString(line.text).find(part) != std::string::npos) return true;
    return false;
  }

 private:
  DebugConsole mConsole;
};

}  // namespace Orvo::mgtest
