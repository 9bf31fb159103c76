#pragma once

// The start-up sweep of the per-user data folder: the temporary files that
// killed saves left there go, and only those of files the program writes
// there, so that a file of the player's that merely looks like one stays.

#include <string>

namespace Orvo {

// Whether the program writes a file of that path, relative to the data
// folder with '/' between folders.
using DataFileTest = bool (*)(const std::string& relativePath);

// The framework's own: demo recordings in the folder itself
// ("<base name>.dmo", "<base name><number>.dmo", "<UTC stamp>.dmo") and the
// decoded sounds below the two sound cache folders.
bool IsFrameworkDataFile(const std::string& relativePath, const std::string& demoBaseName);

// The game's own files (its saves), taken besides the framework's; null
// (the default) adds none.
void SetGameDataFileTest(DataFileTest test);

// Deletes the stale temporary files of those files in the folder and below
// (see platform::RemoveStaleTemporaryFiles). The number deleted.
int RemoveStaleDataFiles(const std::string& dataFolder, const std::string& demoBaseName);

}  // namespace Orvo
