// The debug console: its session line, the 51-line limit and the byte-wise
// widening of logged text.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "scene/util/DebugConsole.h"

namespace Orvo {
namespace {

// Keeps the low byte of each wide character, which undoes the console's byte-by-byte widening, so
// the line can go to a char regex and be printed on failure.
std::string Narrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) out.push_back(static_cast<char>(c));
  return out;
}

TEST(DebugConsole, StartsWithTheSessionLine) {
  DebugConsole console;
  ASSERT_EQ(console.GetLines().size(), 1u);
  const std::string line = Narrow(console.GetLines()[0].text);
  // regex_match needs the whole line to fit, so the blank after "session" and the missing blank
  // before the closing dashes both count.
  EXPECT_TRUE(std::regex_match(
      line, std::regex("---------------- Start session \\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d----------------")))
      << line;
  EXPECT_FALSE(console.GetLines()[0].highlight);
}

TEST(DebugConsole, KeepsTheNewest51Lines) {
  DebugConsole console;
  for (int i = 0; i < 60; ++i) console.Log("line %d of %s", i, "sixty");
  const auto& lines = console.GetLines();
  ASSERT_EQ(lines.size(), 51u);
  EXPECT_EQ(lines.front().text, L"line 9 of sixty");  // the session line is gone
  EXPECT_EQ(lines.back().text, L"line 59 of sixty");
}

TEST(DebugConsole, WidensEachByteToTheSameCode) {
  DebugConsole console;
  // A code-page conversion would fail here: Windows-1252 turns 0x80 into U+20AC and 0x9F into
  // U+0178.
  console.Log("%s", std::string("caf\xE9 \x80\x9F"));
  EXPECT_EQ(console.GetLines().back().text, std::wstring(L"caf\u00E9 \u0080\u009F"));
}

TEST(DebugConsole, GlobalLogIsSafeWithoutAConsole) {
  DebugConsole* saved = gDebugConsole;
  gDebugConsole = nullptr;
  DebugLog("nobody listens %d", 1);
  DebugConsole console;
  gDebugConsole = &console;
  DebugLog("hello clock");
  EXPECT_EQ(console.GetLines().back().text, L"hello clock");
  // Must happen before the local console is destroyed, or the global would point at a dead object.
  gDebugConsole = saved;
}

}  // namespace
}  // namespace Orvo
