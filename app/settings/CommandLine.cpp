/*
 * Joins the process arguments into one line, cuts the program name off it and hands the remaining
 * parameters to a callback as key and value. The other functions resolve file names against the
 * data folder and number the demo files of a ring. They share no state: each works on its
 * arguments, the data folder setting and what the disk holds at that moment.
 */
#include "app/settings/CommandLine.h"

#include <climits>
#include <filesystem>
#include <set>
#include <system_error>

#include "core/util/StringUtils.h"
#include "platform/files/Paths.h"
#include "platform/files/RegularFile.h"

namespace Orvo {

std::string JoinCommandLine(const std::vector<std::string>& arguments) {
  std::string line;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) line += ' ';
    // The program name is quoted even without a blank, so that CommandLineParameterText finds its
    // end at the closing quote.
    const bool quote = i == 0 || arguments[i].find(' ') != std::string::npos;
    if (quote) line += '"';
    line += arguments[i];
    if (quote) line += '"';
  }
  return line;
}

std::string CommandLineParameterText(const std::string& commandLine) {
  size_t pos = 0;
  if (!commandLine.empty() && commandLine[0] == '"') {
    const size_t close = commandLine.find('"', 1);
    if (close == std::string::npos) return std::string();
    pos = close + 1;
  }
  const size_t blank = commandLine.find(' ', pos);
  if (blank == std::string::npos) return std::string();
  return commandLine.substr(blank + 1);
}

// Walks the text once, collecting characters into key until '=' and into value after it. For a=1
// "b=2 3" the blank ends (a, 1); the second blank is inside quotes and joins the value, so the
// closing quote ends (b, 2 3).
void SplitCommandLineText(const std::string& text,
                          const std::function<void(const std::string& key, const std::string& value)>& handle) {
  std::string key;
  std::string value;
  bool inQuotes = false;
  bool afterEquals = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    bool ended = false;
    if (c == '"') {
      inQuotes = !inQuotes;
      ended = !inQuotes;
    } else if (c == ' ' && !inQuotes) {
      ended = true;
    } else if (c == '=') {
      afterEquals = true;
    } else if (afterEquals) {
      value += c;
    } else {
      key += c;
    }
    // The last character also ends a parameter, as no blank need follow it.
    if (ended || i + 1 == text.size()) {
      // A parameter without a key is dropped whole, value included.
      if (!key.empty()) handle(key, value);
      key.clear();
      value.clear();
      afterEquals = false;
    }
  }
}

bool IsAbsoluteFileName(const std::string& name) {
  if (!name.empty() && name[0] == '/') return true;
  if (name.size() < 2) return false;
  return name[1] == ':' || (name.size() >= 3 && name[2] == '\\');
}

std::string PlaceInDataFolder(const std::string& name) {
  // Nothing is put between the two parts, so the folder text must end with its own separator.
  return IsAbsoluteFileName(name) ? name : GetAppDataFolder() + name;
}

std::string LocatePlayedDemo(const std::string& name) {
  if (IsAbsoluteFileName(name) || GetAppDataFolder().empty()) return name;
  if (platform::KindOfFile(platform::ToNativePath(name)) != platform::FileKind::kMissing) return name;
  const std::string recorded = PlaceInDataFolder(name);
  return platform::KindOfFile(platform::ToNativePath(recorded)) == platform::FileKind::kMissing ? name : recorded;
}

bool ParseDemoRingNumber(const std::string& fileName, const std::string& base, int32_t* number) {
  if (fileName.compare(0, base.size(), base) != 0 || fileName.size() < base.size()) return false;
  size_t i = base.size();
  while (i < fileName.size() && (fileName[i] == ' ' || (fileName[i] >= '\t' && fileName[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < fileName.size() && (fileName[i] == '-' || fileName[i] == '+')) negative = fileName[i++] == '-';
  int64_t n = 0;
  size_t digits = 0;
  for (; i < fileName.size() && fileName[i] >= '0' && fileName[i] <= '9'; ++i, ++digits) {
    n = n * 10 + (fileName[i] - '0');
    // Checked after each digit, so n cannot overflow 64 bits. One more than INT32_MAX passes here
    // because -2147483648 is valid; the positive 2147483648 is refused after the sign is applied.
    if (n > static_cast<int64_t>(INT32_MAX) + 1) return false;
  }
  if (digits == 0) return false;
  if (negative) n = -n;
  if (n > INT32_MAX) return false;
  *number = static_cast<int32_t>(n);
  return true;
}

int32_t PruneDemoRingFiles(const std::string& base, int32_t ringSize, bool deleteOldest) {
  namespace fs = std::filesystem;
  const fs::path basePath(base);
  const std::string prefix = basePath.filename().string();
  // A base without a folder has an empty parent path, which cannot be listed, hence ".".
  const fs::path folder = basePath.has_parent_path() ? basePath.parent_path() : fs::path(".");
  // Sorted and free of duplicates: the first entry is the lowest number, the last the highest.
  std::set<int32_t> numbers;
  std::error_code ec;
  // The error code overloads do not throw on file system errors: a folder that cannot be listed
  // leaves no numbers and gives 0.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() < prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - 4, 4, ".dmo") != 0) {
      continue;
    }
    int32_t number = 0;
    if (ParseDemoRingNumber(name, prefix, &number)) numbers.insert(number);
  }
  if (numbers.empty()) return 0;
  // With numbers 3, 4, 5 and a ring size of 3, file 3 is deleted and 5 returned.
  if (deleteOldest && static_cast<int64_t>(numbers.size()) >= ringSize) {
    fs::remove(folder / (prefix + std::to_string(*numbers.begin()) + ".dmo"), ec);
  }
  return *numbers.rbegin();
}

}  // namespace Orvo
