#pragma once

// The string and file helpers that nearly every part of the program calls:
// case conversion, narrow/wide conversion, trimming, number parsing and
// formatting, XML entity decoding, game paths, folders and file times, the
// per-user data folder and the Windows version answers.
//
// Narrow strings are Windows-1252 bytes (paths, ids, protocol text); wide
// strings (std::wstring) hold user-visible text. Case conversion and white
// space follow the C locale's rules (ASCII only) whatever locale the process
// runs in, so data parse the same on every machine. Nothing here throws on
// bad input: failures are results.

#include <cstdint>
#include <string>

#include "core/util/Format.h"

namespace Orvo {

// ---- Case conversion -----------------------------------------------------

std::wstring ToUpperWide(const std::wstring& text);
std::string ToLowerString(const std::string& text);
std::string LowerCaseCopy(const std::string& text);

// ---- Narrow and wide text --------------------------------------------------

// Every byte becomes its Windows-1252 character; never fails.
std::wstring StringToWide(const std::string& text);
// Windows-1252 bytes up to the first NUL; the empty string when some
// character has no byte in the code page.
std::string WideToString(const std::wstring& text);
std::wstring StringToText(const std::string& text);
std::string TextToString(const std::wstring& text);
std::wstring WideToText(const std::wstring& text);
std::wstring TextToWide(const std::wstring& text);

// ---- Trimming and searching ------------------------------------------------

// Without leading and trailing blanks, tabs, line ends, \v and \f.
std::string TrimString(const std::string& text);
// Index of the first case-insensitive occurrence of pattern in text, or -1.
// An empty pattern is found at 0 in a non-empty text only.
int FindNoCase(const char* text, const char* pattern);

// ---- Numbers ---------------------------------------------------------------

// Decimal, or hexadecimal after "0x"/"0X" (or "-x"); an optional leading '-'.
// No blanks, no '+'; 32-bit arithmetic wraps. False (and 0) on any other
// character.
bool ParseInt(const std::string& text, int* result);
bool ParseIntWide(const std::wstring& text, int* result);
// Digits with at most one '.', an optional leading '-'; no exponent. False
// (and 0.0) on any other character.
bool ParseDouble(const std::string& text, double* result);
bool ParseDoubleWide(const std::wstring& text, double* result);

// "1,234,567"; "0" for 0; the empty text for negative numbers.
std::wstring FormatNumberWithCommas(int value);

// FormatString, FormatStringV, FormatWide and FormatWideV: see Format.h.

// ---- XML entities ----------------------------------------------------------

// Replaces &lt; &amp; &gt; &quot; &apos; &nbsp; (a blank) and &cr; (a line
// feed); an unknown name between '&' and the next ';' leaves a lone '&'.
std::wstring DecodeXmlEntities(const std::wstring& text);

// ---- Paths -----------------------------------------------------------------
// Both '\\' and '/' separate components.

std::string GetFileName(const std::string& path);
std::string GetFileStem(const std::string& path);
std::string ExtractFolder(const std::string& path, bool withSeparator);
std::string RemoveTrailingSlash(const std::string& path);
// Appends '\\' to a non-empty path that does not end in a separator.
std::string AddTrailingSlash(const std::string& path);
// Joins a relative path to a folder, resolving its leading "." and ".."
// components. A path with a drive letter or a leading '/' is absolute and
// comes back unchanged.
std::string ResolveRelativePath(const std::string& relativePath, const std::string& baseFolder);

// ---- Files and folders -----------------------------------------------------
// Game paths; they reach the disk through platform::ToNativePath.

// Creates every folder along the path; failures are ignored.
void MakeDirectories(const std::string& path);
// Deletes a folder and everything in it (symbolic links are removed, never
// followed). True only when everything went; names shorter than two
// characters are refused.
bool DeleteDirectoryTree(const std::string& folder);
// Last-write time in whole seconds since 1970 UTC; 0 when nothing matches.
// '*' and '?' in the file name match the first such file.
int64_t GetFileWriteTime(const std::string& path);

// ---- Per-user data folder --------------------------------------------------

extern std::string gAppDataFolder;
// Stores the folder, with '\\' appended when it lacks a trailing separator.
void SetAppDataFolder(const std::string& path);
std::string GetAppDataFolder();

// ---- Windows version answers -----------------------------------------------
// The program answers as a current Windows does to a program that declares no
// compatibility: the NT family, reporting version 6.2. So it is not 9x, it is
// 2000 or later, and it counts as Windows 8 or later (full screen then uses
// the desktop-sized window path). Each answer is asked for once and cached.

bool IsWindows9x();
bool IsWindows2000OrLater();
bool IsWindows8OrLater();

}  // namespace Orvo
