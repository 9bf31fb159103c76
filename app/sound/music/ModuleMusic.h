#pragma once

// Tracker modules (MOD, S3M, XM, IT and whatever else libopenmpt reads) as a
// music stream source. The file is read whole through the pak file layer (up
// to the bound of a decoded sound) and handed to the decoder, which renders stereo straight into the stream's
// buffer at the mixer's output rate, so no resampling or copy follows.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioStream.h"

struct openmpt_module;

namespace Orvo {

class ModuleMusicSource final : public platform::AudioStreamSource {
 public:
  // Null, with a debug line naming the file, when the file cannot be opened,
  // is larger than kMaxDecodedSoundBytes or the decoder does not take it.
  static std::unique_ptr<ModuleMusicSource> Load(const std::string& fileName, uint32_t outputRate);
  // The same from bytes in memory; name is for the debug line.
  static std::unique_ptr<ModuleMusicSource> FromMemory(const void* data, size_t size, uint32_t outputRate,
                                                       const std::string& name);
  // The file's bytes, read whole as Load reads them; false, with a debug
  // line, when it cannot be read.
  static bool ReadFile(const std::string& fileName, std::vector<uint8_t>& bytes);
  ~ModuleMusicSource() override;
  ModuleMusicSource(const ModuleMusicSource&) = delete;
  ModuleMusicSource& operator=(const ModuleMusicSource&) = delete;

  uint32_t Channels() const override { return 2; }
  uint32_t SampleRate() const override { return mRate; }
  size_t Read(int16_t* out, size_t frames) override;
  bool SeekFrame(uint64_t frame) override;
  // Looping follows the module's own jump back; without it the module ends
  // where its song does.
  void SetLooping(bool looping) override;

  // To the first row of an order: the low 16 bits of offset, as the library
  // took it. An order the module lacks leaves the position as it is.
  void StartAtOrder(int offset);
  // Amplification on the library's 0..100 scale, 50 leaving the level as
  // decoded; 100 doubles it, 0 silences.
  void SetAmplify(int percent);
  // The decoder's master gain in millibel for an amplification.
  static int32_t AmplifyMillibel(int percent);

 private:
  ModuleMusicSource(openmpt_module* module, uint32_t rate) : mModule(module), mRate(rate) {}

  openmpt_module* mModule;
  uint32_t mRate;
};

}  // namespace Orvo
