// Reads the library order from the README and walks the library folders for
// quoted includes that name a header of a higher library.

#include "IncludeLayout.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace Layout {
namespace {

// A table cell that is one quoted word and nothing else: "`core/`" -> "core/".
bool QuotedCell(const std::string& cell, std::string& out) {
  const size_t first = cell.find_first_not_of(" \t");
  const size_t last = cell.find_last_not_of(" \t");
  if (first == std::string::npos || last - first < 2 || cell[first] != '`' || cell[last] != '`') return false;
  out = cell.substr(first + 1, last - first - 1);
  return !out.empty() && out.find('`') == std::string::npos;
}

// "| `core/` | `silva_core` | ..." -> {"core/", "silva_core"}: a row whose
// first cell is a folder and whose second is a library's name, whatever that
// name is (the program's is "silvaquen").
bool ParseTableRow(const std::string& line, LibraryFolder& out) {
  if (line.rfind("|", 0) != 0) return false;
  const size_t second = line.find('|', 1);
  if (second == std::string::npos) return false;
  const size_t third = line.find('|', second + 1);
  if (third == std::string::npos) return false;
  std::string folder, library;
  if (!QuotedCell(line.substr(1, second - 1), folder) ||
      !QuotedCell(line.substr(second + 1, third - second - 1), library))
    return false;
  if (folder.back() != '/' || folder.front() == '/') return false;
  for (char c : library)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  out = {folder, library};
  return true;
}

// Index in `order` of the library whose folder is the longest prefix of
// `path`; -1 when none holds it.
int LibraryIndexOf(const std::string& path, const std::vector<LibraryFolder>& order) {
  int best = -1;
  size_t bestLength = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    const std::string& folder = order[i].folder;
    if (path.rfind(folder, 0) == 0 && folder.size() > bestLength) {
      best = static_cast<int>(i);
      bestLength = folder.size();
    }
  }
  return best;
}

// The quoted path of an `#include "..."` line, or "" for any other line.
std::string QuotedInclude(const std::string& line) {
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos || line[i] != '#') return "";
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string::npos || line.compare(i, 7, "include") != 0) return "";
  size_t open = line.find('"', i + 7);
  if (open == std::string::npos) return "";
  size_t close = line.find('"', open + 1);
  if (close == std::string::npos) return "";
  return line.substr(open + 1, close - open - 1);
}

bool IsSource(const std::filesystem::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".c" || ext == ".inl";
}

}  // namespace

std::vector<LibraryFolder> ReadLibraryOrder(const std::filesystem::path& readme) {
  std::vector<LibraryFolder> order;
  std::ifstream in(readme);
  std::string line;
  LibraryFolder row;
  while (std::getline(in, line))
    if (ParseTableRow(line, row)) order.push_back(row);
  return order;
}

std::vector<Violation> FindUpwardIncludes(const std::filesystem::path& root, const std::vector<LibraryFolder>& order) {
  namespace fs = std::filesystem;
  std::vector<Violation> found;
  std::vector<std::string> files;
  for (const LibraryFolder& lib : order) {
    const fs::path dir = root / lib.folder;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
      if (entry.is_regular_file() && IsSource(entry.path()))
        files.push_back(fs::relative(entry.path(), root).generic_string());
  }
  std::sort(files.begin(), files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());

  for (const std::string& file : files) {
    const int own = LibraryIndexOf(file, order);
    if (own < 0) continue;
    std::ifstream in(root / file);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      const std::string header = QuotedInclude(line);
      if (header.empty()) continue;
      const int target = LibraryIndexOf(header, order);
      if (target <= own) continue;
      found.push_back({file, number, header,
                       file + ":" + std::to_string(number) + ": " + order[own].library + " includes " + header +
                           " of " + order[target].library + ", a library above it"});
    }
  }
  return found;
}

}  // namespace Layout
