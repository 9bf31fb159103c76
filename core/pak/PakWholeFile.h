#pragma once

// Whole-file helpers on top of the pak file layer.

#include <cstddef>
#include <string>

// True when the name opens for reading (archive entry or plain file).
bool FileExists(const char* name);

struct PakFile;

// Opens a file for reading and tells its size, the read position left at its
// start. Null when it cannot be opened or its size cannot be told (the file
// is then closed again).
PakFile* PakFileOpenSized(const char* name, long* size);

// Reads a whole file into a malloc'ed block that the caller frees with free.
// Returns the size; an empty file gives 0 and a null buffer, a file that
// cannot be opened gives 0 and leaves buffer as it was.
size_t ReadWholeFile(const char* name, unsigned char** buffer);

// Replaces the plain file (never an archive entry) so that it holds either
// its old bytes or all of the new ones. Returns the bytes written: size on
// success, 0 on failure (the old file then stays as it was).
size_t WriteWholeFile(const char* name, const void* data, size_t size);

// toupper on every byte.
std::string ToUpperString(const std::string& text);
