// WAV reader on arbitrary bytes; the decoded sound then plays through a mixer
// so that whatever format it claims is exercised as well.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/sound/readers/SoundReaders.h"
#include "platform/audio/AudioBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Orvo::MemoryByteStream in(data, size);
  Orvo::DecodedSound sound;
  if (!Orvo::ReadWavSound(in, [](const std::string&) { return uint64_t{0}; }, sound)) {
    return 0;
  }
  platform::AudioMixer mixer;
  auto buffer = mixer.CreateBuffer(sound.format, std::move(sound.bytes));
  if (buffer) {
    buffer->Play(size % 2 == 0);
    std::vector<int16_t> out(2 * 256);
    mixer.Render(out.data(), 256);
  }
  return 0;
}
