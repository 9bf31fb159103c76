#pragma once

// The one-way rule between the libraries, checked on the source tree: the
// README's layout table lists the libraries lowest first, and no file of a
// library may include a header of a library listed after its own. The
// program (program/, `silvaquen`) is a row like the others, listed last: it
// may include every library, and no library may include it.

#include <filesystem>
#include <string>
#include <vector>

namespace Layout {

struct LibraryFolder {
  std::string folder;   // "core/", with the trailing slash
  std::string library;  // "silva_core"
};

// Rows of the README's table, in its order (lowest first); empty when the
// table is missing.
std::vector<LibraryFolder> ReadLibraryOrder(const std::filesystem::path& readme);

struct Violation {
  std::string file;  // relative to the tree, e.g. "core/pak/PakInterface.cpp"
  int line = 0;
  std::string header;
  std::string message;  // "file:line: silva_core includes scene/X.h of silva_scene, above it"
};

// Every include in the library folders below `root` that reaches upwards.
std::vector<Violation> FindUpwardIncludes(const std::filesystem::path& root, const std::vector<LibraryFolder>& order);

}  // namespace Layout
