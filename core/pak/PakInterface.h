#pragma once

// The pak file layer. Every file the program reads goes through it: a path is
// looked up in the registered pak archives first and served straight from a
// read-only mapping of the archive, descrambled on the fly; a path that no
// archive holds, and every open for writing, goes to a plain file. Callers see
// one handle type, PakFile, and stdio-shaped calls (see PakFileApi.h), so a
// loader is written once for both cases.
//
// Archives are registered once at start-up (before other threads exist) and
// never removed; afterwards the name map is only read, so any thread may open
// and read files. A PakFile belongs to one thread at a time.

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/MappedFile.h"

// One registered archive file, mapped for the life of the interface.
struct PakArchive {
  std::string path;
  platform::MappedFile mapping;
};

// One registered entry.
struct PakRecord {
  const PakArchive* archive = nullptr;
  std::string name;       // as stored in the directory, case kept
  uint64_t fileTime = 0;  // FILETIME as stored
  uint32_t start = 0;     // offset of the first byte in the archive file
  uint32_t size = 0;
};

// An open file: an archive entry (record set) or a plain file (stream set).
struct PakFile {
  const PakRecord* record = nullptr;
  int64_t position = 0;  // read position within the entry
  FILE* file = nullptr;
  bool textMode = false;  // plain file read in text mode: CR LF reads as LF
};

// What a directory search reports for one file.
struct PakFoundFile {
  uint32_t attributes = 0;  // kPakAttributeDirectory for a folder, else 0
  uint64_t creationTime = 0;  // FILETIME
  uint64_t lastAccessTime = 0;
  uint64_t lastWriteTime = 0;
  uint32_t sizeHigh = 0;
  uint32_t sizeLow = 0;
  std::string fileName;  // without its folder
};

inline constexpr uint32_t kPakAttributeDirectory = 0x10;

// A running search: archive entries first, then the files on disk.
struct PakFindData {
  std::string pattern;   // normalised
  std::string lastName;  // key of the archive entry returned last
  bool archiveStarted = false;  // lastName is set
  bool searchingDisk = false;
  std::vector<PakFoundFile> diskMatches;
  size_t nextDiskMatch = 0;
};

class PakInterfaceBase {
 public:
  virtual ~PakInterfaceBase() = default;
  virtual PakFile* OpenFileWide(const wchar_t* name, const wchar_t* mode) = 0;
  virtual PakFile* OpenFile(const char* name, const char* mode) = 0;
  virtual int CloseFile(PakFile* file) = 0;
  virtual int Seek(PakFile* file, long offset, int origin) = 0;
  virtual long Tell(PakFile* file) = 0;
  virtual size_t Read(void* buffer, size_t itemSize, size_t count, PakFile* file) = 0;
  virtual int GetChar(PakFile* file) = 0;
  virtual int UngetChar(int ch, PakFile* file) = 0;
  virtual wchar_t* GetLineWide(wchar_t* buffer, int count, PakFile* file) = 0;
  virtual char* GetLine(char* buffer, int count, PakFile* file) = 0;
  virtual int AtEnd(PakFile* file) = 0;
  // Null when nothing matches.
  virtual PakFindData* FindFirst(const char* pattern, PakFoundFile* found) = 0;
  virtual bool FindNext(PakFindData* search, PakFoundFile* found) = 0;
  virtual bool FindClose(PakFindData* search) = 0;
};

class PakInterface : public PakInterfaceBase {
 public:
  // The first interface constructed in the process publishes itself (see
  // GetPakInterface); destroying the published one withdraws it.
  PakInterface();
  ~PakInterface() override;
  PakInterface(const PakInterface&) = delete;
  PakInterface& operator=(const PakInterface&) = delete;

  // Registers the archive at path (a game path). False when it cannot be
  // mapped, its magic or version is wrong, or its directory is cut short or
  // describes data past the end of the file; then none of its entries is
  // registered.
  bool AddArchive(const char* path);

  // The lookup key of a path: separators made single backslashes, "dir\.."
  // folded, upper case, and the current folder taken off an absolute path.
  static std::string NormalizePath(std::string_view path);

  // Not supported: always null.
  PakFile* OpenFileWide(const wchar_t* name, const wchar_t* mode) override;
  PakFile* OpenFile(const char* name, const char* mode) override;
  int CloseFile(PakFile* file) override;
  int Seek(PakFile* file, long offset, int origin) override;
  long Tell(PakFile* file) override;
  size_t Read(void* buffer, size_t itemSize, size_t count, PakFile* file) override;
  int GetChar(PakFile* file) override;
  int UngetChar(int ch, PakFile* file) override;
  // Not supported: returns buffer without reading.
  wchar_t* GetLineWide(wchar_t* buffer, int count, PakFile* file) override;
  char* GetLine(char* buffer, int count, PakFile* file) override;
  int AtEnd(PakFile* file) override;
  PakFindData* FindFirst(const char* pattern, PakFoundFile* found) override;
  bool FindNext(PakFindData* search, PakFoundFile* found) override;
  bool FindClose(PakFindData* search) override;

 private:
  bool FindNextInArchives(PakFindData* search, PakFoundFile* found);
  void RegisterEntry(const PakRecord& record);

  std::vector<std::unique_ptr<PakArchive>> archives_;
  std::map<std::string, PakRecord> records_;
};

// The program's interface, created during static initialisation (by the
// program that names it) and published, so the functions of PakFileApi.h use
// it. Never destroyed: threads still reading at exit keep valid mappings.
extern PakInterface& gPakInterface;
