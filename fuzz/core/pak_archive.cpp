// Fuzzes archive registration and every read call on what it registers.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/pak/PakInterface.h"
#include "fuzz/FuzzScratchFile.h"

namespace {

std::string ScratchPath() {
  static const std::string path = fuzz::ScratchFile("pak", ".pak");
  return path;
}

void ReadEverything(PakInterface& pak, const std::string& name) {
  PakFile* file = pak.OpenFile(name.c_str(), "rb");
  if (file == nullptr) return;
  char buffer[64];
  // 64 / 3 gives 21 elements of 3 bytes, 63 bytes a call, so entries whose size is no multiple of
  // 3 end in a partial element.
  while (pak.Read(buffer, 3, sizeof buffer / 3, file) > 0) {
  }
  // Seven bytes before the end; an entry shorter than that is asked for a position before its
  // start.
  pak.Seek(file, -7, 2);
  while (pak.GetChar(file) != -1) pak.AtEnd(file);
  pak.UngetChar('x', file);
  // A jump far beyond the end, then back to the start so that the line loop has the whole entry to
  // read.
  pak.Seek(file, 1 << 30, 1);
  pak.Seek(file, 0, 0);
  while (pak.GetLine(buffer, sizeof buffer, file) != nullptr) {
  }
  pak.Tell(file);
  pak.CloseFile(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = ScratchPath();
  {
    // The inner block closes the stream, which flushes the bytes to disk before AddArchive opens
    // the file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  PakInterface::NormalizePath(std::string(reinterpret_cast<const char*>(data), size < 300 ? size : 300));

  PakInterface pak;
  pak.AddArchive(path.c_str());
  PakFoundFile found;
  PakFindData* search = pak.FindFirst("*", &found);
  int entries = 0;
  // Archive entries only: once the search reaches the disk it is done here.
  while (search != nullptr && !search->searchingDisk && entries++ < 64) {
    ReadEverything(pak, search->lastName);
    // This step may move the search on to the disk; the loop condition tests that again before
    // lastName is used.
    if (!pak.FindNext(search, &found)) break;
  }
  // Needed on each way out of the loop, the limit of 64 entries included.
  if (search != nullptr) pak.FindClose(search);
  std::filesystem::remove(path);
  return 0;
}
