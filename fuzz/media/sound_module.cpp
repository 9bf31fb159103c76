// Module music (libopenmpt over bytes in memory) on arbitrary bytes: load,
// render a little, move to an order and to a time, render again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/sound/music/ModuleMusic.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto module = Orvo::ModuleMusicSource::FromMemory(data, size, 44100, "fuzz");
  if (!module) return 0;
  std::vector<int16_t> out(2 * 2048);
  module->SetLooping(true);
  module->SetAmplify(100);
  module->Read(out.data(), 2048);
  module->StartAtOrder(size > 0 ? data[0] : 0);
  module->Read(out.data(), 2048);
  module->SeekFrame(44100);
  module->SetLooping(false);
  module->Read(out.data(), 2048);
  return 0;
}
