#pragma once

// Reads the game's resource list "data\resources.xml" through the pak file
// layer and the framework's XML parser. The root element may have any name;
// its "Resources" children are the groups, and their "Image" and "Font"
// children the files. Everything else is ignored.
//
// Damaged entries are made safe here: an element without a "path" is left
// out, and "cols" or "rows" below 1 (written as 0, negative or as text)
// become 1, since cel sizes are divided by them.

#include <cstdint>
#include <string>
#include <vector>

namespace Orvo {

struct ResourceListItem {
  enum class Kind { kImage, kFont };
  Kind kind = Kind::kImage;
  std::string id;
  std::string path;
  int32_t cols = 1;
  int32_t rows = 1;
  bool preload = false;  // "preload" present with a non-zero leading integer
};

struct ResourceListGroup {
  std::string id;
  std::vector<ResourceListItem> items;
};

struct ResourceListFile {
  std::vector<ResourceListGroup> groups;
  // Empty, or what went wrong with the file name and line.
  std::string error;

  // The first group of exactly that name, or null.
  const ResourceListGroup* FindGroup(const std::string& id) const;
};

// A missing or empty file gives no groups and no error; a file that does
// not parse gives no groups and the parser's message.
ResourceListFile ReadResourceList(const std::string& path);

// An optional sign and the leading decimal digits; 0 when there are none.
// Values beyond 32 bits are clamped.
int32_t LeadingInt(const std::string& text);

}  // namespace Orvo
