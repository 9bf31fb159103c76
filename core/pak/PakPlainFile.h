#pragma once

// Plain files behind a PakFile handle. Names are game paths (backslashes, any
// case) and go through the platform's path boundary. A file opened in a text
// read mode ("r", "rt") reads CR LF as LF, as the data files expect.

#include <cstddef>

struct PakFile;

// Null when the file cannot be opened.
PakFile* PlainFileOpen(const char* name, const char* mode);
// Closes the stream, frees the handle, returns fclose's result.
int PlainFileClose(PakFile* file);
int PlainFileSeek(PakFile* file, long offset, int origin);
long PlainFileTell(PakFile* file);
size_t PlainFileRead(void* buffer, size_t itemSize, size_t count, PakFile* file);
int PlainFileGetChar(PakFile* file);
int PlainFileUngetChar(int ch, PakFile* file);
char* PlainFileGetLine(char* buffer, int count, PakFile* file);
int PlainFileAtEnd(PakFile* file);

// True for "r", "rb" and "rt", compared without regard to case.
bool IsPakReadMode(const char* mode);
