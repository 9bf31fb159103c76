/*
 * Routes stdio-shaped file calls to the published pak interface, or to the plain file functions
 * when none is published. The pointer is looked up anew on each call, so publishing or withdrawing
 * an interface takes effect with the next call. Null handles are answered here, before any
 * forwarding, with the failure value of the call.
 */
#include "core/pak/PakFileApi.h"

#include <atomic>
#include <cstdio>

#include "core/pak/PakInterface.h"
#include "core/pak/PakPlainFile.h"

namespace {

// A plain process-global: a pointer kept in memory another process could map
// would let that process redirect every file read.
std::atomic<PakInterfaceBase*> gPublishedPak{nullptr};

}  // namespace

// The acquire load pairs with the release store in SetPakInterface: a thread that sees the pointer
// also sees the writes made before it was published.
PakInterfaceBase* GetPakInterface() { return gPublishedPak.load(std::memory_order_acquire); }

void SetPakInterface(PakInterfaceBase* pak) { gPublishedPak.store(pak, std::memory_order_release); }

PakFile* PakFileOpen(const char* name, const char* mode) {
  if (PakInterfaceBase* pak = GetPakInterface()) return pak->OpenFile(name, mode);
  return PlainFileOpen(name, mode);
}

int PakFileClose(PakFile* file) {
  if (file == nullptr) return EOF;
  if (PakInterfaceBase* pak = GetPakInterface()) return pak->CloseFile(file);
  return PlainFileClose(file);
}

int PakFileSeek(PakFile* file, long offset, int origin) {
  if (file == nullptr) return -1;
  if (PakInterfaceBase* pak = GetPakInterface()) return pak->Seek(file, offset, origin);
  return PlainFileSeek(file, offset, origin);
}

long PakFileTell(PakFile* file) {
  if (file == nullptr) return -1;
  if (PakInterfaceBase* pak = GetPakInterface()) return pak->Tell(file);
  return PlainFileTell(file);
}

size_t PakFileRead(void* buffer, size_t itemSize, size_t count, PakFile* file) {
  // Zero items read is the failure result, since size_t has no negative value to report an error
  // with.
  if (file == nullptr || buffer == nullptr) return 0;
  if (PakInterfaceBase* pak = GetPakInterface()) return pak->Read(buffer, itemSize, count, file);
  return PlainFileRead(buffer, itemSize, count, file);
}

int PakFileGetChar(PakFile* file) {
  if (file == nullptr) return EOF;
  if (PakInterfaceBase* pak = GetPakInterface()) return pak->GetChar(file);
  return PlainFileGetChar(file);
}

int PakFileUngetChar(int ch, PakFile* file) {
  if (file == nullptr) return EOF;
  if (PakInterfaceBase* pak = GetPakInterface()) return pak->UngetChar(ch, file);
  return PlainFileUngetChar(ch, file);
}

int PakFileAtEnd(PakFile* file) {
  // A null file counts as being at its end, so a loop that reads until the end stops at once.
  if (file == nullptr) return 1;
  if (PakInterfaceBase* pak = GetPakInterface()) return pak->AtEnd(file);
  return PlainFileAtEnd(file);
}
