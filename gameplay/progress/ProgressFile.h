#pragma once

// Writing and reading the progress file. The bytes are built whole in memory
// and replace the old file atomically, so a failed write keeps the old save.
// Reading checks the whole file against its layout first (every count
// within the data, every section complete, nothing left over) and only
// then hands out a record: a damaged or truncated file is rejected whole
// and the game starts as for a missing one.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/progress/ProgressFileName.h"
#include "gameplay/progress/ProgressRecord.h"

namespace Orvo {

enum class ProgressLoadResult { kLoaded, kMissing, kOtherVersion, kDamaged };

std::vector<uint8_t> EncodeProgress(const ProgressRecord& record);
// The record only on kLoaded; otherwise it is left as it was.
ProgressLoadResult DecodeProgress(const uint8_t* data, size_t size, ProgressRecord* record);

// The native path of a player's file in the per-user data folder (see
// ProgressFileName); a narrow name is UTF-8, as the profiles hand it out.
// Empty while no data folder is set: then nothing is written and every load
// finds nothing.
std::string ProgressFilePath(const std::wstring& playerName, SaveNaming naming = SaveNaming::kUsual);
std::string ProgressFilePath(const std::string& playerName, SaveNaming naming = SaveNaming::kUsual);
// The current player's file, as the front end names it (spelled out for a
// player whose usual file another listed player's would be).
std::string PlayerProgressFilePath(const std::string& playerName);
// False (and the old file kept) when the file could not be replaced.
bool WriteProgressFile(const std::string& nativePath, const ProgressRecord& record);
ProgressLoadResult ReadProgressFile(const std::string& nativePath, ProgressRecord* record);

}  // namespace Orvo
