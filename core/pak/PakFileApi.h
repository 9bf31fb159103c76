#pragma once

// The file calls every loader uses. Each forwards to the published pak
// interface; with none published they work on plain files directly.

#include <cstddef>

struct PakFile;
class PakInterfaceBase;

// The published interface, or null. Kept in a process-global variable.
PakInterfaceBase* GetPakInterface();
// Publishes an interface (null withdraws it). PakInterface's constructor and
// destructor call this; nothing else needs to.
void SetPakInterface(PakInterfaceBase* pak);

// Modes "r", "rb" and "rt" (any case) look in the archives first.
PakFile* PakFileOpen(const char* name, const char* mode);
int PakFileClose(PakFile* file);
// origin 0 from the start, 1 from the current position, 2 from the end.
int PakFileSeek(PakFile* file, long offset, int origin);
long PakFileTell(PakFile* file);
size_t PakFileRead(void* buffer, size_t itemSize, size_t count, PakFile* file);
int PakFileGetChar(PakFile* file);
int PakFileUngetChar(int ch, PakFile* file);
int PakFileAtEnd(PakFile* file);
