// AU reader on arbitrary bytes: sizes and offsets come from the header.
#include <cstddef>
#include <cstdint>

#include "app/sound/readers/SoundReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Orvo::MemoryByteStream in(data, size);
  Orvo::DecodedSound sound;
  if (Orvo::ReadAuSound(in, sound) && sound.bytes.size() > 2 * size) {
    __builtin_trap();  // never more samples than the file's bytes can give
  }
  return 0;
}
