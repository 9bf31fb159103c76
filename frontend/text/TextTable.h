#pragma once

// The localized texts of the game: a file of UTF-16 lines "key;value", read
// once, and the lookup by exact key that scene texts, balloons and the play
// modes' lists use. The services below hand the table to the scene engine.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "scene/services/FrontEndServices.h"

namespace Orvo {

class TextTable {
 public:
  // Replaces the table from the file, read through the pak file layer. False
  // (and an empty table) when the file is missing, empty or does not start
  // with the UTF-16 little-endian signature.
  bool Load(const std::string& path);
  // The same from the file's bytes.
  bool Parse(const uint8_t* data, size_t size);

  // The value of the first entry whose key is exactly this one; empty when
  // there is none.
  std::wstring GetText(const std::string& key) const;
  size_t GetCount() const { return mEntries.size(); }

 private:
  void AddLine(const std::wstring& line);
  void TrimValues();

  // In file order; a repeated key stays but never wins a lookup.
  std::vector<std::pair<std::string, std::wstring>> mEntries;
};

// Answers the scene engine's text lookups from a table (not owned); the
// rest keeps the defaults until the front end has its players.
class TextTableServices : public FrontEndServices {
 public:
  explicit TextTableServices(const TextTable* table) : mTable(table) {}
  std::wstring GetText(const std::string& key) override { return mTable->GetText(key); }

 private:
  const TextTable* mTable;
};

}  // namespace Orvo
