// The sound cache: a cache path built from a data name must stay inside the
// cache folder, and a cache file (with its source and scrambling chunks)
// must read safely. The first byte gives the length of the name.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/sound/SoundCache.h"
#include "app/sound/readers/SoundReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) {
    return 0;
  }
  const size_t nameLength = data[0] < size - 1 ? data[0] : size - 1;
  const std::string name(reinterpret_cast<const char*>(data + 1), nameLength);
  const std::string path = Orvo::SoundCachePath("/base/", name);
  if (!path.empty()) {
    const std::string prefix = "/base/Cashed/";
    if (path.compare(0, prefix.size(), prefix) != 0 || path.find("/../") != std::string::npos ||
        path.find('\\') != std::string::npos) {
      __builtin_trap();
    }
  }
  const uint8_t* file = data + 1 + nameLength;
  const size_t fileSize = size - 1 - nameLength;
  Orvo::MemoryByteStream in(file, fileSize);
  Orvo::DecodedSound sound;
  Orvo::ReadWavSound(in, [](const std::string& source) { return uint64_t{source.size()}; }, sound);
  return 0;
}
