#include <atomic>

#include "core/util/StringUtils.h"

namespace Orvo {
namespace {

struct VersionInfo {
  bool windows9x;
  int major;
  int minor;
};

// What a current Windows reports to a program without a compatibility
// manifest. Kept as a query so that the answers are cached as they were.
bool QueryVersion(VersionInfo* info) {
  *info = VersionInfo{false, 6, 2};
  return true;
}

// Filled on first use; a race only asks twice.
struct CachedAnswer {
  std::atomic<bool> unasked{true};
  std::atomic<bool> answer{false};
};

template <typename Test>
bool Answer(CachedAnswer& cache, Test test) {
  if (!cache.unasked.load()) return cache.answer.load();
  VersionInfo info{};
  if (!QueryVersion(&info)) return false;  // ask again next time
  const bool answer = test(info);
  cache.answer.store(answer);
  cache.unasked.store(false);
  return answer;
}

CachedAnswer gIs9x;
CachedAnswer gIs2000;
CachedAnswer gIs8;

}  // namespace

bool IsWindows9x() {
  return Answer(gIs9x, [](const VersionInfo& v) { return v.windows9x; });
}

bool IsWindows2000OrLater() {
  return Answer(gIs2000, [](const VersionInfo& v) { return v.major >= 5; });
}

bool IsWindows8OrLater() {
  return Answer(gIs8, [](const VersionInfo& v) { return v.major >= 6 && v.minor >= 2; });
}

}  // namespace Orvo
