// Map-file reading and the annotation of a report's logical addresses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/crash/MapFile.h"

namespace Orvo {
namespace {

// One public-symbol line: " SSSS:OOOOOOOO" padded to index 21, the name,
// then the rest of the line.
std::string SymbolLine(const char* section, const char* offset, const char* name) {
  std::string line = std::string(" ") + section + ":" + offset;
  line.resize(21, ' ');
  return line + name + "   00401000 f   main.obj";
}

// One line entry of 20 characters: line number, section and offset.
std::string LineEntry(int number, const char* section, const char* offset) {
  char text[32];
  std::snprintf(text, sizeof text, "%6d %s:%s", number, section, offset);
  return text;
}

const std::string kMap =
    " Timestamp is 3f1a2b3c\r\n"
    "  Address         Publics by Value              Rva+Base     Lib:Object\r\n" +
    SymbolLine("0001", "00000000", "_ZN4Orvo5StartEv") + "\r\n" +
    SymbolLine("0001", "00000100", "_ZN4Orvo4DrawEi") + "\r\n" +
    SymbolLine("0002", "00000010", "gTable") + "\r\n" +
    "Line numbers for .\\Release\\draw.obj(c:\\src\\draw.cpp) segment .text\r\n" +
    LineEntry(10, "0001", "00000100") + LineEntry(11, "0001", "00000108") + LineEntry(12, "0001", "00000110") +
    LineEntry(14, "0001", "00000120") + "\r\n";

TEST(MapFile, ReadsPublicSymbolsAndLineNumbers) {
  const MapFileTables tables = ParseMapFile(kMap);
  ASSERT_EQ(tables.symbols.size(), 3u);
  EXPECT_EQ(tables.symbols.at({1, 0x100}), "_ZN4Orvo4DrawEi");
  EXPECT_EQ(tables.symbols.at({2, 0x10}), "gTable");
  ASSERT_EQ(tables.lines.size(), 4u);
  EXPECT_EQ(tables.lines.at({1, 0x108}).sourceFile, "c:\\src\\draw.cpp");
  EXPECT_EQ(tables.lines.at({1, 0x108}).line, 11);
}

TEST(MapFile, LineNumberBlocksAreExactly80Characters) {
  const std::string header = "Line numbers for x.obj(x.cpp) segment .text\n";
  const std::string entries = LineEntry(1, "0001", "00000000") + LineEntry(2, "0001", "00000004") +
                              LineEntry(3, "0001", "00000008") + LineEntry(4, "0001", "0000000C");
  EXPECT_EQ(ParseMapFile(header + entries + "\n").lines.size(), 4u);
  EXPECT_TRUE(ParseMapFile(header + entries.substr(0, 79) + "\n").lines.empty());
  EXPECT_TRUE(ParseMapFile(header + entries + " \n").lines.empty());
  // Without a source file first, such a line means nothing.
  EXPECT_TRUE(ParseMapFile(entries + "\n").lines.empty());
}

TEST(MapFile, IgnoresLinesOfNoKnownForm) {
  const char* lines[] = {
      " 00G1:00000000       bad_section",           // section does not parse
      " 0001:0000zz00       bad_offset",            // offset does not parse
      " 0001:00000000      Xno_blank_at_twenty",    // index 20 is not a blank
      " 0001:00000000       no_blank_after_name",   // no blank after the name
      "0001:00000000",                              // too short
  };
  for (const char* line : lines) EXPECT_TRUE(ParseMapFile(std::string(line) + "\n").symbols.empty()) << line;
}

TEST(MapFile, AnnotatesAddressesWithSymbolDistanceAndLine) {
  const MapFileTables tables = ParseMapFile(kMap);
  struct Case {
    const char* report;
    const char* expected;
  };
  const Case cases[] = {
      // Exactly on a symbol: no distance.
      {"Logical Address: 0001:00000100\r\n", "Logical Address: Orvo::Draw(int)\r\n    c:\\src\\draw.cpp line 10 +0x0\r\n"},
      // Between two symbols: the one below, with the distance, and the line below.
      {"at 0001:0000010A x", "at Orvo::Draw(int)+0xA\r\n    c:\\src\\draw.cpp line 11 +0x2 x"},
      {"0001:00000004", "Orvo::Start()+0x4"},
      // Above the last symbol of the section.
      {"0002:00000090", "gTable+0x80"},
      // Below the first symbol of its section, or in an unknown section.
      {"0002:00000001", "0002:00000001"},
      {"0003:00000000", "0003:00000000"},
      // Nothing that parses.
      {"no addresses here: none", "no addresses here: none"},
      {"RIP:0000000000000010", "RIP:0000000000000010"},
  };
  for (const Case& c : cases) EXPECT_EQ(AnnotateWithMapFile(c.report, tables), c.expected) << c.report;
}

TEST(MapFile, ANameHoldingItsOwnAddressIsAnnotatedOnce) {
  const MapFileTables tables = ParseMapFile(SymbolLine("0001", "00000000", "x0001:00000000") + "\n");
  EXPECT_EQ(AnnotateWithMapFile("0001:00000000 end", tables), "x0001:00000000 end");
}

TEST(MapFile, LookupUsesTheFirstMapFileOfTheFolder) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("silva_mapfile_lookup_" + std::to_string(std::random_device{}()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  EXPECT_EQ(LookupMapFile("0001:00000100", folder.string()), "0001:00000100");
  std::ofstream(folder / "b.map") << SymbolLine("0001", "00000100", "second") << "\n";
  std::ofstream(folder / "a.map") << SymbolLine("0001", "00000100", "first") << "\n";
  EXPECT_EQ(LookupMapFile("0001:00000100", folder.string()), "first");
  std::filesystem::remove_all(folder);
}

TEST(MapFile, DemanglesTheNamesOfStackLines) {
  const std::string report =
      "Module: x\r\n"
      "00007FFD42D903B8 00005621DA7088EC _ZN4Orvo10ForceCrashEv+C\r\n"
      "00007FFD42D90480 00007F3F14E45305 __libc_start_main+85\r\n"
      "00007FFD42D90480 00007F3F14E45305 _Znot_a_name+1\r\n";
  EXPECT_EQ(DemangleReportSymbols(report),
            "Module: x\r\n"
            "00007FFD42D903B8 00005621DA7088EC Orvo::ForceCrash()+C\r\n"
            "00007FFD42D90480 00007F3F14E45305 __libc_start_main+85\r\n"
            "00007FFD42D90480 00007F3F14E45305 _Znot_a_name+1\r\n");
}

}  // namespace
}  // namespace Orvo
