#pragma once

// Writes XML bytes to a scratch file and turns what the parser hands out into
// one line of text per item, so tests compare whole sequences at a glance:
//   S[section]name a=1 b=2   start tag, attributes in order of appearance
//   E[section]name           end tag
//   T[section]text           text
//   I[section]target|rest    processing instruction
// Units outside printable ASCII show as \uXXXX.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/xml/XmlParser.h"

// Scratch names differ per process: other checkouts may run these tests at
// the same time.
inline std::string ProcessTag() {
  static const std::string tag = std::to_string(std::random_device{}());
  return tag;
}

inline std::string Show(std::wstring_view text) {
  std::string out;
  for (wchar_t ch : text) {
    if (ch >= 32 && ch < 127) {
      out += static_cast<char>(ch);
    } else {
      char code[16];
      std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned>(ch));
      out += code;
    }
  }
  return out;
}

inline std::string Describe(const Orvo::XMLElement& e) {
  static const char kTypes[] = "NSETIC";
  // Built with += only: GCC 12 warns falsely on literal + temporary string.
  std::string line(1, kTypes[e.type]);
  line += '[';
  line += Show(e.section);
  line += ']';
  line += Show(e.value);
  if (e.type == Orvo::TYPE_INSTRUCTION) {
    line += '|';
    line += Show(e.instruction);
  }
  for (const std::wstring& name : e.attributeOrder) {
    auto found = e.attributes.find(name);
    line += ' ';
    line += Show(name);
    line += '=';
    line += found == e.attributes.end() ? std::string("<none>") : Show(found->second);
  }
  return line;
}

struct ParseResult {
  std::vector<std::string> items;
  bool failed = false;
  std::string error;
  int line = 0;
  bool operator==(const ParseResult&) const = default;
};

// Every item of the file. encoding -1 leaves the choice to the file's mark;
// runs off reads one character at a time.
inline ParseResult ReadAll(const std::string& path, int encoding = -1, bool runs = true) {
  Orvo::XMLParser parser;
  parser.UseRuns(runs);
  if (encoding >= 0) parser.SetEncoding(encoding);
  ParseResult result;
  EXPECT_TRUE(parser.OpenFile(path));
  Orvo::XMLElement element;
  while (parser.NextElement(&element)) result.items.push_back(Describe(element));
  result.failed = parser.HasFailed();
  result.error = Show(parser.GetErrorText());
  result.line = parser.GetCurrentLine();
  return result;
}

class XmlFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    path_ = (std::filesystem::temp_directory_path() / ("silva_xml_" + ProcessTag() + "_" + name + ".xml")).string();
  }
  void TearDown() override { std::filesystem::remove(path_); }

  void Write(const std::string& bytes) {
    std::ofstream out(path_, std::ios::binary);
    out << bytes;
  }

  // encoding -1 leaves the choice to the file's mark.
  ParseResult Parse(const std::string& bytes, int encoding = -1) {
    Write(bytes);
    return ReadAll(path_, encoding);
  }

  std::string path_;
};

using Items = std::vector<std::string>;
