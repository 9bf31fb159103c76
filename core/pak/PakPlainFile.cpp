#include "core/pak/PakPlainFile.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/pak/PakInterface.h"
#include "platform/files/Paths.h"
#include "platform/files/RegularFile.h"

namespace {

bool IsTextReadMode(const char* mode) {
  return mode[0] == 'r' && std::strchr(mode, 'b') == nullptr && std::strchr(mode, '+') == nullptr;
}

// The C library here has no 't' flag; text mode is ours to do.
std::string StdioMode(const char* mode) {
  std::string out;
  for (const char* c = mode; *c; ++c) {
    if (*c != 't') out += *c;
  }
  return out;
}

// One byte of a text-mode stream: CR directly before LF is dropped.
int TextGetChar(FILE* stream) {
  int ch = std::fgetc(stream);
  if (ch != '\r') return ch;
  int next = std::fgetc(stream);
  if (next == '\n') return '\n';
  if (next != EOF) std::ungetc(next, stream);
  return '\r';
}

}  // namespace

bool IsPakReadMode(const char* mode) {
  if (mode == nullptr || mode[0] == '\0') return false;
  if (std::tolower(static_cast<unsigned char>(mode[0])) != 'r') return false;
  if (mode[1] == '\0') return true;
  int second = std::tolower(static_cast<unsigned char>(mode[1]));
  return (second == 'b' || second == 't') && mode[2] == '\0';
}

PakFile* PlainFileOpen(const char* name, const char* mode) {
  if (name == nullptr || mode == nullptr || mode[0] == '\0') return nullptr;
  std::string stdioMode = StdioMode(mode);
  bool text = IsTextReadMode(mode);
  if (IsPakReadMode(mode)) {
    text = std::tolower(static_cast<unsigned char>(mode[1])) != 'b';
    // "R" and "RB" are read modes too; the C library wants lower case.
    stdioMode = text ? "r" : "rb";
  }
  // Reads refuse a FIFO or device in a file's place instead of waiting on it.
  const bool readOnly = stdioMode[0] == 'r' && stdioMode.find('+') == std::string::npos;
  FILE* stream = readOnly ? platform::OpenRegularFileStream(platform::ToNativePath(name))
                          : std::fopen(platform::ToNativePath(name).c_str(), stdioMode.c_str());
  if (stream == nullptr) return nullptr;
  PakFile* file = new PakFile;
  file->file = stream;
  file->textMode = text;
  return file;
}

int PlainFileClose(PakFile* file) {
  int result = file->file != nullptr ? std::fclose(file->file) : EOF;
  delete file;
  return result;
}

int PlainFileSeek(PakFile* file, long offset, int origin) {
  if (file->file == nullptr) return -1;
  int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : -1;
  if (whence < 0) return -1;
  return std::fseek(file->file, offset, whence);
}

long PlainFileTell(PakFile* file) { return file->file != nullptr ? std::ftell(file->file) : -1; }

size_t PlainFileRead(void* buffer, size_t itemSize, size_t count, PakFile* file) {
  if (file->file == nullptr) return 0;
  if (!file->textMode) return std::fread(buffer, itemSize, count, file->file);
  if (itemSize == 0 || count == 0) return 0;
  if (count > SIZE_MAX / itemSize) count = SIZE_MAX / itemSize;
  // Read in bulk, then drop each CR that stands right before an LF, as the
  // byte-by-byte reading does (a CR at the end of a read looks one byte on).
  // Whole items only, as fread; a partial last item is consumed but not counted.
  unsigned char* out = static_cast<unsigned char*>(buffer);
  const size_t wanted = itemSize * count;
  size_t kept = 0;
  while (kept < wanted) {
    const size_t got = std::fread(out + kept, 1, wanted - kept, file->file);
    if (got == 0) break;
    const size_t end = kept + got;
    size_t from = kept;
    while (from < end) {
      // The bytes up to the next CR stay as they are.
      const void* cr = std::memchr(out + from, '\r', end - from);
      const size_t stop = cr != nullptr ? static_cast<size_t>(static_cast<const unsigned char*>(cr) - out) : end;
      if (kept != from) std::memmove(out + kept, out + from, stop - from);
      kept += stop - from;
      from = stop;
      if (from == end) break;
      unsigned char ch = '\r';
      if (from + 1 < end) {
        if (out[from + 1] == '\n') {
          ++from;  // the LF is copied with the next stretch
          continue;
        }
      } else {
        const int next = std::fgetc(file->file);
        if (next == '\n') {
          ch = '\n';
        } else if (next != EOF) {
          std::ungetc(next, file->file);
        }
      }
      out[kept++] = ch;
      ++from;
    }
  }
  return kept / itemSize;
}

int PlainFileGetChar(PakFile* file) {
  if (file->file == nullptr) return EOF;
  return file->textMode ? TextGetChar(file->file) : std::fgetc(file->file);
}

int PlainFileUngetChar(int ch, PakFile* file) {
  return file->file != nullptr ? std::ungetc(ch, file->file) : EOF;
}

char* PlainFileGetLine(char* buffer, int count, PakFile* file) {
  if (file->file == nullptr) return nullptr;
  if (!file->textMode) return std::fgets(buffer, count, file->file);
  if (count <= 0) return nullptr;
  int stored = 0;
  bool any = false;
  while (stored < count - 1) {
    int ch = TextGetChar(file->file);
    if (ch == EOF) break;
    any = true;
    buffer[stored++] = static_cast<char>(ch);
    if (ch == '\n') break;
  }
  if (!any && count > 1) return nullptr;
  buffer[stored] = '\0';
  return buffer;
}

int PlainFileAtEnd(PakFile* file) { return file->file != nullptr ? std::feof(file->file) : 1; }
