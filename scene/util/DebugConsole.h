#pragma once

// The game's in-memory debug log: the most recent 51 lines, oldest first.
// Mini-games and a few other parts log to it; there is no log file. One
// console exists (gDebugConsole), made by the game application before any
// scene. It starts hidden and nothing shows it, so drawing it draws nothing.

#include <string>
#include <string_view>
#include <vector>

#include "core/util/Format.h"

namespace Orvo {

class Graphics;

struct DebugConsoleLine {
  std::wstring text;
  bool highlight = false;
};

class DebugConsole {
 public:
  static constexpr size_t kMaxLines = 51;

  // Logs "---------------- Start session MM/DD/YY HH:MM:SS----------------".
  DebugConsole();
  virtual ~DebugConsole();
  DebugConsole(const DebugConsole&) = delete;
  DebugConsole& operator=(const DebugConsole&) = delete;

  // printf-style; each byte of the result becomes the character of the same
  // code. The oldest line goes when 51 are held.
  template <typename... Args>
  void Log(std::string_view format, const Args&... args) {
    AddLine(FormatString(format, args...));
  }
  void AddLine(const std::string& text);

  // The console is never shown, so this draws nothing.
  void Draw(Graphics& g);

  const std::vector<DebugConsoleLine>& GetLines() const { return mLines; }

 private:
  std::vector<DebugConsoleLine> mLines;
};

// The one console, or null before the game application made it.
extern DebugConsole* gDebugConsole;

// Logs to gDebugConsole when there is one.
template <typename... Args>
void DebugLog(std::string_view format, const Args&... args) {
  if (gDebugConsole != nullptr) gDebugConsole->Log(format, args...);
}

// The frame drawing's call (through the framework's SceneServices): draws
// gDebugConsole when it exists.
void DrawSceneDebugConsole(Graphics& g);

}  // namespace Orvo
