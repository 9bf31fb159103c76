/*
 * Serves reads from memory-mapped pak archives and falls back to plain files. AddArchive parses a
 * scrambled directory and stores its entries in records_ under upper-case keys; OpenFile
 * normalises a path to such a key and returns a handle pointing at the record found. The read
 * calls descramble bytes from the mapping at the handle's own position, while a handle without a
 * record goes to the plain file functions. Searches walk the same map and then a list of disk
 * files. records_ has no lock, so archives must be registered before other threads use it.
 */
#include "core/pak/PakInterface.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include "core/pak/PakArchiveFormat.h"
#include "core/pak/PakFileApi.h"
#include "core/pak/PakPlainFile.h"
#include "core/pak/PakScramble.h"
#include "core/pak/PakWholeFile.h"
#include "core/pak/PakWildcard.h"
#include "platform/files/Paths.h"

namespace {

// Reads the scrambled directory straight from the mapping, never past its end.
class DirectoryReader {
 public:
  DirectoryReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  size_t Position() const { return pos_; }
  size_t Left() const { return size_ - pos_; }

  // Does no bounds check of its own; callers must compare Left() with the bytes they need before
  // this, Integer or Text.
  uint8_t Byte() { return data_[pos_++] ^ kPakScrambleByte; }

  uint64_t Integer(int bytes) {
    uint64_t value = 0;
    // The first byte read is the lowest: 34 12 after descrambling gives 0x1234.
    for (int i = 0; i < bytes; ++i) value |= static_cast<uint64_t>(Byte()) << (8 * i);
    return value;
  }

  std::string Text(size_t length) {
    std::string text(length, '\0');
    for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>(Byte());
    return text;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

struct DirectoryEntry {
  std::string name;
  uint32_t size = 0;
  uint64_t fileTime = 0;
  uint64_t offset = 0;  // from the end of the directory
};

// False when the directory is cut inside a record or its entries' data would
// run past the end of the file.
bool ReadDirectory(const uint8_t* data, size_t size, std::vector<DirectoryEntry>& entries,
                   size_t& directoryEnd) {
  DirectoryReader reader(data, size);
  // The magic and the version take 4 bytes each.
  if (reader.Left() < 8) return false;
  if (reader.Integer(4) != kPakMagic) return false;
  if (reader.Integer(4) != kPakVersion) return false;
  uint64_t running = 0;
  // A file that ends where a flags byte should be ends the directory.
  while (reader.Left() > 0) {
    uint8_t flags = reader.Byte();
    if (flags & kPakDirectoryEndFlag) break;
    if (reader.Left() < 1) return false;
    size_t nameLength = reader.Byte();
    // The 12 bytes are the 4-byte size and the 8-byte time that follow the name, so this one check
    // covers the rest of the record.
    if (reader.Left() < nameLength + 12) return false;
    DirectoryEntry entry;
    entry.name = reader.Text(nameLength);
    entry.size = static_cast<uint32_t>(reader.Integer(4));
    entry.fileTime = reader.Integer(8);
    // The data lies without gaps in directory order, so an entry starts where the sizes before it
    // add up to: sizes 10, 20 and 5 give offsets 0, 10 and 30.
    entry.offset = running;
    running += entry.size;
    entries.push_back(std::move(entry));
  }
  directoryEnd = reader.Position();
  // The sum is 64-bit, so many large 32-bit sizes cannot wrap round and pass the test. Position
  // never exceeds size, so the subtraction cannot wrap either.
  return running <= size - directoryEnd;
}

uint64_t FileTimeOf(const std::filesystem::directory_entry& entry) {
  std::error_code error;
  auto written = entry.last_write_time(error);
  if (error) return 0;
  auto sinceUnix = std::chrono::file_clock::to_sys(written).time_since_epoch();
  // Converts to 100 ns steps, the unit of FILETIME; the constant added below is the distance from
  // 1601 to 1970 in the same unit.
  auto ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(sinceUnix);
  return 116444736000000000ull + static_cast<uint64_t>(ticks.count());
}

// Archive entries match a simpler pattern than files on disk: the text
// before the first '*' starts the key and the text after it ends the key
// (empty or ".*" ends any key). Without a '*' nothing matches; later '*'
// and every '?' are ordinary characters.
bool MatchesArchivePattern(const std::string& pattern, const std::string& key) {
  const size_t star = pattern.find('*');
  if (star == std::string::npos) return false;
  if (key.size() < star || key.compare(0, star, pattern, 0, star) != 0) return false;
  const std::string_view suffix = std::string_view(pattern).substr(star + 1);
  if (suffix.empty() || suffix == ".*") return true;
  // The length test keeps prefix and suffix from sharing characters: "AB*BC" needs at least 4, so
  // "ABC" fails. What lies between them is not examined, so "IMAGES\*.PNG" also matches
  // "IMAGES\UI\A.PNG".
  return key.size() >= star + suffix.size() && std::string_view(key).substr(key.size() - suffix.size()) == suffix;
}

// The files on disk that a normalised pattern matches, sorted by name.
std::vector<PakFoundFile> ListDiskMatches(const std::string& pattern) {
  std::vector<PakFoundFile> matches;
  size_t slash = pattern.find_last_of('\\');
  std::string folder = slash == std::string::npos ? std::string() : pattern.substr(0, slash + 1);
  std::string namePattern = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  std::string nativeFolder = folder.empty() ? std::string(".") : platform::ToNativePath(folder);
  std::error_code error;
  std::filesystem::directory_iterator it(nativeFolder, error);
  if (error) return matches;
  for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (error) break;
    std::string name = it->path().filename().string();
    if (!MatchesWildcard(namePattern, name, true)) continue;
    PakFoundFile found;
    found.fileName = name;
    bool isFolder = it->is_directory(error);
    found.attributes = isFolder ? kPakAttributeDirectory : 0;
    uint64_t size = isFolder ? 0 : it->file_size(error);
    // A file whose size cannot be read is still listed, with size 0.
    if (error) size = 0;
    found.sizeLow = static_cast<uint32_t>(size);
    // The size is split into 32-bit halves: 5 GiB, 0x140000000, gives sizeHigh 1 and sizeLow
    // 0x40000000.
    found.sizeHigh = static_cast<uint32_t>(size >> 32);
    found.lastWriteTime = found.creationTime = found.lastAccessTime = FileTimeOf(*it);
    matches.push_back(std::move(found));
  }
  // Directory iteration has no specified order; sorting makes the results repeatable.
  std::sort(matches.begin(), matches.end(),
            [](const PakFoundFile& a, const PakFoundFile& b) { return a.fileName < b.fileName; });
  return matches;
}

bool StartDiskSearch(PakFindData* search, PakFoundFile* found) {
  // Set even when nothing matches, so a later FindNext does not go back to the archives. The
  // matches are collected once here, so files created during the search do not appear.
  search->searchingDisk = true;
  search->diskMatches = ListDiskMatches(search->pattern);
  search->nextDiskMatch = 0;
  if (search->diskMatches.empty()) return false;
  *found = search->diskMatches[search->nextDiskMatch++];
  return true;
}

std::string CurrentFolder() {
  std::error_code error;
  std::string folder = std::filesystem::current_path(error).string();
  return error ? std::string() : folder;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    // toupper is undefined for negative values other than EOF, hence the casts to unsigned char.
    if (std::toupper(static_cast<unsigned char>(text[i])) != std::toupper(static_cast<unsigned char>(prefix[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

PakInterface::PakInterface() {
  if (GetPakInterface() == nullptr) SetPakInterface(this);
}

PakInterface::~PakInterface() {
  // Destroying an interface that was not the published one leaves the published one in place.
  if (GetPakInterface() == this) SetPakInterface(nullptr);
}

void PakInterface::RegisterEntry(const PakRecord& record) {
  // The last registration of a key wins; the node itself stays where it is,
  // so open handles keep a valid record.
  records_[ToUpperString(record.name)] = record;
}

// The order matters: the archive enters archives_ before any record points to it, and the
// unique_ptr keeps its address fixed as the vector grows. The archive's own record is registered
// before the directory is parsed, so the mapping stays even when the directory is rejected.
bool PakInterface::AddArchive(const char* path) {
  if (path == nullptr) return false;
  auto archive = std::make_unique<PakArchive>();
  archive->path = path;
  if (!archive->mapping.Open(platform::ToNativePath(path))) return false;
  size_t fileSize = archive->mapping.Size();
  // Entry offsets are 32-bit.
  if (fileSize > std::numeric_limits<uint32_t>::max()) return false;
  const PakArchive* owner = archive.get();
  archives_.push_back(std::move(archive));

  // The archive itself is readable through the layer, descrambled.
  PakRecord self;
  self.archive = owner;
  self.name = path;
  self.size = static_cast<uint32_t>(fileSize);
  RegisterEntry(self);

  std::vector<DirectoryEntry> entries;
  size_t directoryEnd = 0;
  // Entries are collected first and registered only once the whole directory has passed, so a bad
  // archive adds none of them.
  if (!ReadDirectory(owner->mapping.Data(), fileSize, entries, directoryEnd)) return false;
  for (DirectoryEntry& entry : entries) {
    PakRecord record;
    record.archive = owner;
    record.name = std::move(entry.name);
    record.fileTime = entry.fileTime;
    // The cast loses nothing: ReadDirectory has checked that the data ends within the file, and
    // the file size fits in 32 bits.
    record.start = static_cast<uint32_t>(directoryEnd + entry.offset);
    record.size = entry.size;
    RegisterEntry(record);
  }
  return true;
}

// Builds the key in one pass, using it as a stack of folders. For "a/b/../c" the key reaches
// "A\B\", the ".." cuts it back to "A\", the separator after it is dropped because afterSeparator
// is still set, and the result is "A\C". A ".." at the very start follows no separator and is kept
// as text.
std::string PakInterface::NormalizePath(std::string_view path) {
  // An absolute path below the current folder becomes relative to it.
  bool absolute = (path.size() >= 2 && path[1] == ':') || (!path.empty() && path[0] == '/');
  if (absolute) {
    std::string current = CurrentFolder();
    if (!current.empty()) {
      // The added separator makes the prefix end at a folder boundary, so with current folder
      // "/game" the path "/game2/x" is not shortened.
      if (current.back() != '/' && current.back() != '\\') current += path[0] == '/' ? '/' : '\\';
      if (StartsWithNoCase(path, current)) path.remove_prefix(current.size());
    }
  }

  std::string key;
  key.reserve(path.size());
  bool afterSeparator = false;
  for (size_t i = 0; i < path.size(); ++i) {
    char c = path[i];
    if (c == '/' || c == '\\') {
      if (!afterSeparator) key += '\\';
      afterSeparator = true;
    } else if (c == '.' && afterSeparator && i + 1 < path.size() && path[i + 1] == '.') {
      // "\.." takes the folder before it away.
      if (!key.empty() && key.back() == '\\') key.pop_back();
      while (!key.empty() && key.back() != '\\') key.pop_back();
      // Skips the second dot; the loop's own increment moves past the first.
      ++i;
    } else {
      key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      afterSeparator = false;
    }
  }
  return key;
}

PakFile* PakInterface::OpenFileWide(const wchar_t*, const wchar_t*) { return nullptr; }

// The handle stores a pointer into records_, which stays valid because map nodes do not move. A
// name not found in the archives is passed on as the caller wrote it, not as the upper-case key,
// so its case survives for the disk.
PakFile* PakInterface::OpenFile(const char* name, const char* mode) {
  if (name == nullptr || mode == nullptr) return nullptr;
  if (IsPakReadMode(mode)) {
    auto found = records_.find(NormalizePath(name));
    if (found != records_.end()) {
      PakFile* file = new PakFile;
      file->record = &found->second;
      return file;
    }
  }
  return PlainFileOpen(name, mode);
}

int PakInterface::CloseFile(PakFile* file) {
  if (file == nullptr) return EOF;
  if (file->record == nullptr) return PlainFileClose(file);
  // The handle is all there is to free; the record and the mapping belong to the interface.
  delete file;
  return 0;
}

int PakInterface::Seek(PakFile* file, long offset, int origin) {
  if (file == nullptr) return -1;
  if (file->record == nullptr) return PlainFileSeek(file, offset, origin);
  int64_t size = file->record->size;
  int64_t target = file->position;
  if (origin == 0) target = offset;
  else if (origin == 1) target = file->position + offset;
  else if (origin == 2) target = size + offset;
  // Clamping keeps position within 0 to size, which the subtraction in Read relies on. In a
  // 100-byte entry, offset -10 from the end gives 90, and offset 500 from the start stops at 100
  // and still returns 0.
  file->position = std::clamp<int64_t>(target, 0, size);
  return 0;
}

long PakInterface::Tell(PakFile* file) {
  if (file == nullptr) return -1;
  if (file->record == nullptr) return PlainFileTell(file);
  return static_cast<long>(file->position);
}

// Returns whole items but consumes bytes: with 10 bytes left, 5 items of 4 copy 10 bytes, move the
// position to the end and return 2. Carriage returns are kept here, unlike in GetChar and GetLine.
size_t PakInterface::Read(void* buffer, size_t itemSize, size_t count, PakFile* file) {
  if (file == nullptr || buffer == nullptr) return 0;
  if (file->record == nullptr) return PlainFileRead(buffer, itemSize, count, file);
  if (itemSize == 0 || count == 0) return 0;
  const PakRecord& record = *file->record;
  // A product too large for size_t becomes the maximum, which the min below cuts down to what is
  // left.
  size_t wanted = count > std::numeric_limits<size_t>::max() / itemSize ? std::numeric_limits<size_t>::max()
                                                                        : itemSize * count;
  size_t left = static_cast<size_t>(record.size - file->position);
  size_t bytes = std::min(wanted, left);
  const uint8_t* from = record.archive->mapping.Data() + record.start + file->position;
  uint8_t* to = static_cast<uint8_t*>(buffer);
  for (size_t i = 0; i < bytes; ++i) to[i] = from[i] ^ kPakScrambleByte;
  file->position += static_cast<int64_t>(bytes);
  return bytes / itemSize;
}

int PakInterface::GetChar(PakFile* file) {
  if (file == nullptr) return EOF;
  if (file->record == nullptr) return PlainFileGetChar(file);
  const PakRecord& record = *file->record;
  const uint8_t* data = record.archive->mapping.Data() + record.start;
  while (file->position < record.size) {
    uint8_t byte = data[file->position++] ^ kPakScrambleByte;
    // Drops each carriage return, so CR LF reads as LF. The position still counts it, so Tell
    // reports offsets in the stored bytes.
    if (byte != '\r') return byte;
  }
  return EOF;
}

int PakInterface::UngetChar(int ch, PakFile* file) {
  if (file == nullptr) return EOF;
  if (file->record == nullptr) return PlainFileUngetChar(ch, file);
  // Only steps back; ch is not stored, so the next read returns the byte held in the archive
  // whatever ch was.
  if (file->position > 0) --file->position;
  return ch;
}

wchar_t* PakInterface::GetLineWide(wchar_t* buffer, int, PakFile*) { return buffer; }

// Works like fgets: the newline is kept and one place is reserved for the terminator. With count
// 4, "hello\n" comes back as "hel" and then "lo\n". Skipped carriage returns take no room in the
// buffer.
char* PakInterface::GetLine(char* buffer, int count, PakFile* file) {
  if (file == nullptr || buffer == nullptr) return nullptr;
  if (file->record == nullptr) return PlainFileGetLine(buffer, count, file);
  const PakRecord& record = *file->record;
  if (count <= 0 || file->position >= record.size) return nullptr;
  const uint8_t* data = record.archive->mapping.Data() + record.start;
  int stored = 0;
  while (stored < count - 1 && file->position < record.size) {
    uint8_t byte = data[file->position++] ^ kPakScrambleByte;
    if (byte == '\r') continue;
    buffer[stored++] = static_cast<char>(byte);
    if (byte == '\n') break;
  }
  buffer[stored] = '\0';
  return buffer;
}

int PakInterface::AtEnd(PakFile* file) {
  if (file == nullptr) return 1;
  if (file->record == nullptr) return PlainFileAtEnd(file);
  // True as soon as the last byte has been consumed, without the failed read that feof needs; an
  // empty entry is at its end from the start.
  return file->position >= file->record->size ? 1 : 0;
}

bool PakInterface::FindNextInArchives(PakFindData* search, PakFoundFile* found) {
  // Resumes from the key returned last rather than from a stored iterator; upper_bound gives the
  // first key after it, so no entry is reported twice.
  auto it = search->archiveStarted ? records_.upper_bound(search->lastName) : records_.begin();
  for (; it != records_.end(); ++it) {
    if (!MatchesArchivePattern(search->pattern, it->first)) continue;
    const PakRecord& record = it->second;
    size_t slash = record.name.find_last_of('\\');
    // Matching uses the upper-case key, but the name reported keeps the case stored in the
    // archive.
    found->fileName = slash == std::string::npos ? record.name : record.name.substr(slash + 1);
    found->attributes = 0;
    found->creationTime = found->lastAccessTime = found->lastWriteTime = record.fileTime;
    found->sizeLow = record.size;
    found->sizeHigh = 0;
    search->lastName = it->first;
    search->archiveStarted = true;
    return true;
  }
  return false;
}

// On success the caller owns the search and releases it with FindClose; when nothing matches it is
// freed here.
PakFindData* PakInterface::FindFirst(const char* pattern, PakFoundFile* found) {
  if (pattern == nullptr || found == nullptr) return nullptr;
  PakFindData* search = new PakFindData;
  search->pattern = NormalizePath(pattern);
  if (FindNextInArchives(search, found) || StartDiskSearch(search, found)) return search;
  delete search;
  return nullptr;
}

bool PakInterface::FindNext(PakFindData* search, PakFoundFile* found) {
  if (search == nullptr || found == nullptr) return false;
  if (!search->searchingDisk) {
    // Once the archives run out, the same call goes on to the disk, so the caller sees one
    // continuous list. A name held in both places is reported from each.
    return FindNextInArchives(search, found) || StartDiskSearch(search, found);
  }
  if (search->nextDiskMatch >= search->diskMatches.size()) return false;
  *found = search->diskMatches[search->nextDiskMatch++];
  return true;
}

bool PakInterface::FindClose(PakFindData* search) {
  // Deleting null does nothing, so the null result of a failed FindFirst may be passed in.
  delete search;
  return true;
}
