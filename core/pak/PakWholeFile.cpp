/*
 * Tests, measures, reads and replaces whole files. The readers open with "rb", so sizes count raw
 * bytes, and they measure by seeking to the end, telling and seeking back. Once a file is open,
 * each way out closes it except the success of PakFileOpenSized, which hands the open handle to
 * the caller. Writing does not use a pak handle but goes straight to a native path.
 */
#include "core/pak/PakWholeFile.h"

#include <cctype>
#include <cstdlib>

#include "core/pak/PakFileApi.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/Paths.h"

bool FileExists(const char* name) {
  PakFile* file = PakFileOpen(name, "rb");
  if (file == nullptr) return false;
  PakFileClose(file);
  return true;
}

PakFile* PakFileOpenSized(const char* name, long* size) {
  PakFile* file = PakFileOpen(name, "rb");
  if (file == nullptr) return nullptr;
  PakFileSeek(file, 0, 2);
  *size = PakFileTell(file);
  PakFileSeek(file, 0, 0);
  if (*size < 0) {
    PakFileClose(file);
    return nullptr;
  }
  return file;
}

size_t ReadWholeFile(const char* name, unsigned char** buffer) {
  if (buffer == nullptr) return 0;
  PakFile* file = PakFileOpen(name, "rb");
  // A file that cannot be opened leaves the caller's pointer alone.
  if (file == nullptr) return 0;
  *buffer = nullptr;
  PakFileSeek(file, 0, 2);
  long size = PakFileTell(file);
  PakFileSeek(file, 0, 0);
  // A negative size must stop here too: cast to size_t below, it would ask malloc for a huge
  // block.
  if (size <= 0) {
    PakFileClose(file);
    return 0;
  }
  unsigned char* data = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size)));
  if (data == nullptr) {
    PakFileClose(file);
    return 0;
  }
  // A file that shrank since its size was taken gives what is there.
  size_t read = PakFileRead(data, 1, static_cast<size_t>(size), file);
  PakFileClose(file);
  // Nothing read counts as an empty file, so *buffer stays null.
  if (read == 0) {
    std::free(data);
    return 0;
  }
  *buffer = data;
  return read;
}

size_t WriteWholeFile(const char* name, const void* data, size_t size) {
  if (name == nullptr || name[0] == '\0') return 0;
  if (!platform::WriteFileAtomically(platform::ToNativePath(name), data, size)) return 0;
  return size;
}

std::string ToUpperString(const std::string& text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}
