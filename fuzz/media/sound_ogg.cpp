// Ogg Vorbis reader (Tremor over our byte stream) on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "app/sound/readers/SoundReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Orvo::MemoryByteStream in(data, size);
  Orvo::DecodedSound sound;
  Orvo::ReadOggSound(in, sound);
  return 0;
}
