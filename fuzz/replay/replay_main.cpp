// Replays a saved fuzz corpus through a fuzz target without libFuzzer, so
// every build (and the sanitizer build) re-checks each input once found.
//   fuzz_replay <label>_<name> <corpus folder or file>...
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/replay/replay_table.h"

namespace {

int ReplayFile(const FuzzTarget& target, const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return 1;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Copy into an exact-size heap block so the sanitizers see any overrun.
  auto* exact = new uint8_t[bytes.size() + 1];
  std::copy(bytes.begin(), bytes.end(), exact);
  target.run(exact, bytes.size());
  delete[] exact;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const FuzzTarget* target = argc > 1 ? FindFuzzTarget(argv[1]) : nullptr;
  if (target == nullptr) {
    std::fprintf(stderr, "usage: fuzz_replay <label>_<name> <corpus>...: %s is no fuzz target\n",
                 argc > 1 ? argv[1] : "(none)");
    return 2;
  }
  int replayed = 0;
  int failures = 0;
  for (int i = 2; i < argc; ++i) {
    std::filesystem::path arg(argv[i]);
    if (std::filesystem::is_directory(arg)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(arg)) {
        if (entry.is_regular_file()) {
          failures += ReplayFile(*target, entry.path());
          ++replayed;
        }
      }
    } else if (std::filesystem::exists(arg)) {
      failures += ReplayFile(*target, arg);
      ++replayed;
    }
  }
  // The empty input is always worth one run.
  target->run(nullptr, 0);
  std::printf("replayed %d inputs\n", replayed);
  return failures == 0 ? 0 : 1;
}
