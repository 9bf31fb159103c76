// Which files of the data folder are the program's, and the sweep of their
// killed writes' temporary files (see DataFolderSweep.h).
#include "app/settings/DataFolderSweep.h"

#include <algorithm>
#include <atomic>

#include "app/sound/SoundCache.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/Paths.h"

namespace Orvo {
namespace {

// Atomic, so the test may be set on one thread while another starts a sweep.
std::atomic<DataFileTest> gGameTest{nullptr};

bool AllDigits(const std::string& text) {
  // The empty check is needed because all_of is true for an empty text.
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The text must be longer than the ending: ".dmo" alone does not match, so the stem cut off later
// is never empty.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// FModMusicInterface's cache of decoded samples: "cached/<stem>.wav".
constexpr char kSampleCacheFolder[] = "cached";

}  // namespace

bool IsFrameworkDataFile(const std::string& relativePath, const std::string& demoBaseName) {
  const size_t slash = relativePath.find('/');
  if (slash == std::string::npos) {
    if (!EndsWith(relativePath, ".dmo")) return false;
    const std::string stem = relativePath.substr(0, relativePath.size() - 4);
    // UtcDemoFileName: "%4d%02d%02d%02d%02d%02d".
    if (stem.size() == 14 && AllDigits(stem)) return true;
    if (demoBaseName.empty() || stem.compare(0, demoBaseName.size(), demoBaseName) != 0) return false;
    // With the base name "demo", "demo.dmo" passes by its length and "demo12.dmo" by its digits,
    // while "demo-1.dmo" is refused.
    return stem.size() == demoBaseName.size() || AllDigits(stem.substr(demoBaseName.size()));
  }
  if (!EndsWith(relativePath, ".wav")) return false;
  const std::string top = relativePath.substr(0, slash);
  if (top == kSoundCacheFolder) return true;
  // Only files directly in this folder count: "cached/a.wav" passes, "cached/x/a.wav" does not.
  // The sound cache above accepts any depth.
  return top == kSampleCacheFolder && relativePath.find('/', slash + 1) == std::string::npos;
}

void SetGameDataFileTest(DataFileTest test) { gGameTest.store(test); }

int RemoveStaleDataFiles(const std::string& dataFolder, const std::string& demoBaseName) {
  if (dataFolder.empty()) return 0;
  // Read once, so the null check and the call below use the same pointer even if
  // SetGameDataFileTest runs meanwhile.
  const DataFileTest game = gGameTest.load();
  return platform::RemoveStaleTemporaryFiles(
      platform::ToNativePath(dataFolder), [&demoBaseName, game](const std::string& relative) {
        return IsFrameworkDataFile(relative, demoBaseName) || (game != nullptr && game(relative));
      });
}

}  // namespace Orvo
