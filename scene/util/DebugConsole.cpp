// The debug log's lines and its start-of-session line.
#include "scene/util/DebugConsole.h"

#include <ctime>

namespace Orvo {

DebugConsole* gDebugConsole = nullptr;

DebugConsole::DebugConsole() {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  char date[16] = "";
  char time[16] = "";
  if (local != nullptr) {
    std::strftime(date, sizeof date, "%m/%d/%y", local);
    std::strftime(time, sizeof time, "%H:%M:%S", local);
  }
  Log("---------------- Start session %s %s----------------", date, time);
}

DebugConsole::~DebugConsole() = default;

void DebugConsole::AddLine(const std::string& text) {
  if (mLines.size() >= kMaxLines) mLines.erase(mLines.begin());
  DebugConsoleLine line;
  line.text.reserve(text.size());
  // Byte by byte, no code page: a byte above 127 keeps its code.
  for (char c : text) line.text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
  mLines.push_back(std::move(line));
}

void DebugConsole::Draw(Graphics& /*g*/) {}

void DrawSceneDebugConsole(Graphics& g) {
  if (gDebugConsole != nullptr) gDebugConsole->Draw(g);
}

}  // namespace Orvo
