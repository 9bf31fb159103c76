// makepak: packs folders into a pak archive.
//   makepak <archive.pak> <folder>...
// Every regular file below each folder is stored under its path relative to
// that folder, with backslash separators, in name order. The game reads the
// archive through its pak file layer; it never writes one.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "core/pak/PakArchiveWriter.h"
#include "core/pak/PakWholeFile.h"

namespace fs = std::filesystem;

namespace {

// A file whose time cannot be read gets 0 and is still packed. Otherwise the time is cut to whole
// seconds before the conversion, so fractions are lost.
uint64_t FileTimeOf(const fs::path& path) {
  std::error_code error;
  auto written = fs::last_write_time(path, error);
  if (error) return 0;
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
      std::chrono::file_clock::to_sys(written).time_since_epoch());
  return UnixSecondsToFileTime(seconds.count());
}

bool ReadFile(const fs::path& path, std::vector<uint8_t>& data) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // Stream buffer iterators take the bytes unformatted, so whitespace bytes are kept; an empty
  // file gives empty data and still succeeds.
  data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool CollectFolder(const fs::path& folder, std::vector<PakWriterEntry>& entries) {
  std::error_code error;
  std::vector<fs::path> files;
  // With the error code passed in, a failed listing ends the loop instead of throwing, so the
  // check after it tells failure from a finished walk.
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->is_regular_file()) files.push_back(it->path());
  }
  if (error) {
    std::fprintf(stderr, "makepak: cannot list %s: %s\n", folder.c_str(), error.message().c_str());
    return false;
  }
  // Directory iteration has no specified order. Paths compare part by part, so "a/z" sorts before
  // "a.txt", though as plain strings it would come after.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    PakWriterEntry entry;
    entry.name = fs::relative(file, folder).generic_string();
    // The generic form has forward slashes on every platform, so this catches them all:
    // data/ui/a.png under data becomes ui\a.png.
    std::replace(entry.name.begin(), entry.name.end(), '/', '\\');
    if (!ReadFile(file, entry.data)) {
      std::fprintf(stderr, "makepak: cannot read %s\n", file.c_str());
      return false;
    }
    entry.fileTime = FileTimeOf(file);
    entries.push_back(std::move(entry));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: makepak <archive.pak> <folder>...\n");
    return 2;
  }
  std::vector<PakWriterEntry> entries;
  for (int i = 2; i < argc; ++i) {
    if (!CollectFolder(argv[i], entries)) return 1;
  }
  // The archive is built whole in memory first, so a failed build leaves the output path
  // untouched.
  std::vector<uint8_t> archive;
  if (!BuildPakArchive(entries, archive)) {
    std::fprintf(stderr, "makepak: a name is longer than 255 bytes or the archive exceeds 4 GiB\n");
    return 1;
  }
  if (WriteWholeFile(argv[1], archive.data(), archive.size()) != archive.size()) {
    std::fprintf(stderr, "makepak: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("makepak: %zu files, %zu bytes\n", entries.size(), archive.size());
  return 0;
}
