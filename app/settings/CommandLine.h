#pragma once

// The pieces of command-line handling that need no application object:
// finding the parameter text after the program name, splitting it into
// key=value parameters, file names relative to the data folder, and the
// ring of numbered demo files.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Orvo {

// The process's arguments as one command line: the program quoted, then
// each argument, quoted when it holds a blank.
std::string JoinCommandLine(const std::vector<std::string>& arguments);

// The text after the program name: a quoted program name ends at its
// closing quote, then the parameters start after the next blank. Empty
// when there is no closing quote or no blank.
std::string CommandLineParameterText(const std::string& commandLine);

// Splits "key" and "key=value" parameters separated by blanks; double quotes
// group blanks into one parameter and a closing quote ends the parameter.
// Parameters with an empty key are dropped.
void SplitCommandLineText(const std::string& text,
                          const std::function<void(const std::string& key, const std::string& value)>& handle);

// A name with a drive (second character ':'), a '\' as third character, or
// a leading '/' (an absolute path on this system).
bool IsAbsoluteFileName(const std::string& name);
// A relative name prefixed with the data folder (GetAppDataFolder).
std::string PlaceInDataFolder(const std::string& name);
// The demo that "-play" names: a relative name reads from the working folder
// (the game's), or, when no file there has it, from the data folder, where
// "-record" writes; an absolute name and a name found nowhere stay as given.
std::string LocatePlayedDemo(const std::string& name);

// The number n of a file name base + n + ".dmo", read like "%d" after the
// base; false when no number follows the base.
bool ParseDemoRingNumber(const std::string& fileName, const std::string& base, int32_t* number);

// Looks at the files base + "*.dmo" of base's folder (the working folder
// when base has none): returns the highest ring number, 0 when there is
// none. When at least ringSize numbers exist and deleteOldest is set, the
// file of the lowest number is deleted (one per call).
int32_t PruneDemoRingFiles(const std::string& base, int32_t ringSize, bool deleteOldest);

}  // namespace Orvo
